// The page's figures in headless Chromium, each the median of a few runs:
// load to first screen, and a 1 x 1 plot of 640 x 480 pixels on the page
// against the native program's same plot (run headless) in the same run.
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
const RUNS = 3;
const NATIVE_RUNS = 9;  // a difference of two process runs: noisier
// A polynomial and a relation of library functions.
const RELATIONS = ['x^2+y^2<16', 'sin(x*y)<cos(x+y)'];
const setup = (relation) => [['type', relation], ['key', 'F4'], ['type', '1'], ['key', 'Enter'], ['type', '1'],
                             ['key', 'Enter']];
const PLOT = [['key', 'Ctrl+P']];

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Native: the same session with and without the plot; the difference is the plot.
function nativeMs(steps) {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-bench-'));
  writeFileSync(join(dir, 'bench.script'), steps.map((s) => s.join(' ')).join('\n') + '\n');
  const start = process.hrtime.bigint();
  spawnSync(resolve(options.velmora), [], { cwd: dir, env: { ...process.env, VELMORA_SCRIPT: join(dir, 'bench.script'),
                                                              VELMORA_SNAPSHOTS: dir } });
  return Number(process.hrtime.bigint() - start) / 1e6;
}
const { server, url } = await serve(options.page);
const chromium = await launchBrowser();
const load = [];
const lines = [];
for (const relation of RELATIONS) {
  const native = [], plot = [];
  for (let i = 0; i < NATIVE_RUNS; ++i) native.push(nativeMs([...setup(relation), ...PLOT]) - nativeMs(setup(relation)));
  for (let i = 0; i < RUNS; ++i) {
    const page = await openPage(chromium, url);
    load.push((await page.evaluate(() => velmoraPage.timings())).firstScreenMs);
    for (const step of setup(relation)) await playStep(page, step);
    await playStep(page, PLOT[0]);
    const t = await page.evaluate(() => velmoraPage.timings());
    plot.push(t.idleSinceMs - t.lastInputMs);
    await page.close();
  }
  const pageMs = median(plot), nativePlotMs = median(native);
  lines.push(`1 x 1 plot of ${relation} at 640 x 480: page ${pageMs.toFixed(0)} ms, native ${nativePlotMs.toFixed(0)} ms, ` +
             `page / native ${(pageMs / nativePlotMs).toFixed(2)}`);
}
await chromium.close();
server.close();
console.log(`page: load to first screen ${median(load).toFixed(0)} ms (median of ${load.length})`);
for (const line of lines) console.log(line);
