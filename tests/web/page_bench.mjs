// The page's figures in headless Chromium, each the median of a few runs:
// load to first screen and the warm-up plot after it; a 1 x 1 plot of
// 640 x 480 pixels, on the page from the key event to the last canvas
// update (a page's first plot, and its later ones), beside the native
// program's same plot (run headless) in the same run; and the main-thread
// time an idle page takes, on the settings screen and in the view after a
// plot.
//
//   node page_bench.mjs --page build/web --velmora build/release/bin/velmora
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser, openPage, playStep, waitIdle } from './browser.mjs';
import { serve } from './serve.mjs';

const { values: options } = parseArgs({ options: { page: { type: 'string' }, velmora: { type: 'string' } } });
const RUNS = 5;
const PLOTS_A_PAGE = 3;
// Native: a session with NATIVE_PLOTS more plots than another, so that the
// difference of the two process runs is many plots long.
const NATIVE_RUNS = 5;
const NATIVE_PLOTS = 20;
const IDLE_WATCH_MS = 3000;
// A polynomial and a relation of library functions.
const RELATIONS = ['x^2+y^2<16', 'sin(x*y)<cos(x+y)'];
const setup = (relation) => [['type', relation], ['key', 'F4'], ['type', '1'], ['key', 'Enter'], ['type', '1'],
                             ['key', 'Enter']];
const PLOT = ['key', 'Ctrl+P'];

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeMs(steps) {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-bench-'));
  writeFileSync(join(dir, 'bench.script'), steps.map((s) => s.join(' ')).join('\n') + '\n');
  const start = process.hrtime.bigint();
  spawnSync(resolve(options.velmora), [], { cwd: dir, env: { ...process.env, VELMORA_SCRIPT: join(dir, 'bench.script'),
                                                              VELMORA_SNAPSHOTS: dir } });
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// Main-thread time of the page's tab, in ms per second, while it sits idle.
async function idleMsPerSecond(page) {
  await waitIdle(page);
  const before = (await page.metrics()).TaskDuration;
  await new Promise((done) => setTimeout(done, IDLE_WATCH_MS));
  const after = (await page.metrics()).TaskDuration;
  return (after - before) * 1000 / (IDLE_WATCH_MS / 1000);
}

const { server, url } = await serve(options.page);
const chromium = await launchBrowser();
const load = [], warmUp = [], idleSettings = [], idleView = [];
const lines = [];
for (const relation of RELATIONS) {
  const native = [], firstPlot = [], laterPlot = [];
  const again = Array.from({ length: NATIVE_PLOTS }, () => [['key', 'Enter'], PLOT]).flat();
  for (let i = 0; i < NATIVE_RUNS; ++i) {
    const once = [...setup(relation), PLOT];
    native.push((nativeMs([...once, ...again]) - nativeMs(once)) / NATIVE_PLOTS);
  }
  for (let i = 0; i < RUNS; ++i) {
    const page = await openPage(chromium, url);
    load.push((await page.evaluate(() => velmoraPage.timings())).firstScreenMs);
    for (const step of setup(relation)) await playStep(page, step);
    warmUp.push((await page.evaluate(() => velmoraPage.timings())).warmUpMs);
    if (i === 0) idleSettings.push(await idleMsPerSecond(page));
    // The page's first plot runs on code the browser has just compiled;
    // later plots, after the settings screen again, run on optimised code.
    for (let k = 0; k < PLOTS_A_PAGE; ++k) {
      if (k > 0) await playStep(page, ['key', 'Enter']);
      await playStep(page, PLOT);
      const t = await page.evaluate(() => velmoraPage.timings());
      (k === 0 ? firstPlot : laterPlot).push(t.lastPresentMs - t.lastInputMs);
    }
    if (i === 0) idleView.push(await idleMsPerSecond(page));
    await page.close();
  }
  const nativePlotMs = median(native);
  const figure = (ms) => `${ms.toFixed(1)} ms (${(ms / nativePlotMs).toFixed(2)} x native)`;
  lines.push(`1 x 1 plot of ${relation} at 640 x 480: native ${nativePlotMs.toFixed(1)} ms; page: first plot ` +
             `${figure(median(firstPlot))}, later plots ${figure(median(laterPlot))}`);
}
await chromium.close();
server.close();
console.log(`page: load to first screen ${median(load).toFixed(0)} ms, then the warm-up plot while it waits ` +
            `${median(warmUp).toFixed(0)} ms (medians of ${load.length})`);
for (const line of lines) console.log(line);
console.log(`idle page, main-thread time a second: settings screen ${median(idleSettings).toFixed(1)} ms, ` +
            `view after a plot ${median(idleView).toFixed(1)} ms`);
