// Drag-to-zoom on the page: a left button pressed at one pixel and let go at
// another sets the box's corner where it went down, however fast or slowly
// the pointer moves on while the program takes the press, as the native
// program does on the same gesture.
//
//   node page_zoom_test.mjs --page build/web --velmora build/sanitize/bin/velmora
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser, openPage, playStep, waitIdle } from './browser.mjs';
import { serve } from './serve.mjs';

const { values: options } = parseArgs({ options: { page: { type: 'string' }, velmora: { type: 'string' } } });
assert.ok(options.page && options.velmora, 'usage: page_zoom_test.mjs --page DIR --velmora PROGRAM');

let server, url, chromium;
before(async () => {
  ({ server, url } = await serve(options.page));
  chromium = await launchBrowser();
});
after(async () => {
  await chromium?.close();
  server?.close();
});

const PRESS_AT = [200, 100];
const DRAGGED_THROUGH = [[300, 200], [400, 300]];

// The settings screen after the drag's zoom, as native velmora shows it.
function nativeSettingsAfterDrag() {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-web-zoom-'));
  const script = ['type x<y', 'key Ctrl+P', `pixel ${PRESS_AT.join(' ')}`, 'press left',
                  ...DRAGGED_THROUGH.map((p) => `pixel ${p.join(' ')}`), 'release left', 'key Enter', 'key Enter',
                  'snapshot back'];
  writeFileSync(join(dir, 'drag.script'), script.join('\n') + '\n');
  const run = spawnSync(resolve(options.velmora), [], {
    cwd: dir, encoding: 'utf8', env: { ...process.env, VELMORA_SCRIPT: join(dir, 'drag.script'), VELMORA_SNAPSHOTS: dir },
  });
  assert.equal(run.status, 3, 'the native run ends with its script: ' + run.stderr);
  return readFileSync(join(dir, 'back.txt'), 'utf8');
}

// The page position of a picture pixel's centre.
function spotOf(page, [x, y]) {
  return page.evaluate((px, py) => {
    const r = document.getElementById('screen-box').getBoundingClientRect();
    const { w, h } = velmoraPage.pictureSize();
    return { x: r.left + (px + 0.5) * r.width / w, y: r.top + (py + 0.5) * r.height / h };
  }, x, y);
}

test('a left drag sets the corner where the button went down, at any pace', async () => {
  const expected = nativeSettingsAfterDrag();
  // No pause, within the program's 100 ms wait for a second button, and after it.
  for (const pauseMs of [0, 40, 150]) {
    const page = await openPage(chromium, url);
    for (const step of [['type', 'x<y'], ['key', 'Ctrl+P'], ['pixel', ...PRESS_AT]]) await playStep(page, step);
    const through = [];
    for (const p of DRAGGED_THROUGH) through.push(await spotOf(page, p));
    await page.mouse.down({ button: 'left' });
    for (const spot of through) {
      await new Promise((done) => setTimeout(done, pauseMs));
      await page.mouse.move(spot.x, spot.y);
    }
    await page.mouse.up({ button: 'left' });
    await waitIdle(page);
    for (const step of [['key', 'Enter'], ['key', 'Enter']]) await playStep(page, step);
    assert.equal(await page.evaluate(() => velmoraPage.textScreen()), expected, `pause ${pauseMs} ms`);
    await page.close();
  }
});
