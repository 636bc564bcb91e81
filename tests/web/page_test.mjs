// The page in headless Chromium against the native program run headless on
// the same script: every snapshot of the native run must be on the page, text
// screens character for character, pictures pixel for pixel, and the files
// the page lets one download byte for byte.
//
//   node page_test.mjs --page build/web --velmora build/sanitize/bin/velmora
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser, openPage, playStep, waitIdle, canvasPixels } from './browser.mjs';
import { readIndexedPng } from './png.mjs';
import { serve } from './serve.mjs';

const { values: options } = parseArgs({ options: { page: { type: 'string' }, velmora: { type: 'string' } } });
assert.ok(options.page && options.velmora, 'usage: page_test.mjs --page DIR --velmora PROGRAM');

let server, url, chromium;
before(async () => {
  ({ server, url } = await serve(options.page));
  chromium = await launchBrowser();
});
after(async () => {
  await chromium?.close();
  server?.close();
});

// Runs native velmora headless on the steps in dir (its current directory);
// the snapshots go to dir/snapshots.
function runNative(dir, steps) {
  const script = join(dir, 'session.script'), snapshots = join(dir, 'snapshots');
  writeFileSync(script, steps.filter((s) => s[0] !== 'pointer').map((s) => s.join(' ')).join('\n') + '\n');
  spawnSync('mkdir', ['-p', snapshots]);
  const run = spawnSync(resolve(options.velmora), [], {
    cwd: dir, encoding: 'utf8',
    env: { ...process.env, VELMORA_SCRIPT: script, VELMORA_SNAPSHOTS: snapshots },
  });
  assert.equal(run.status, 3, 'the native run ends with its script: ' + run.stderr);
  return snapshots;
}

function differingPixels(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (first < 0) first = i / 4;
      ++count;
    }
  }
  return { count, first };
}

// The page shows what the native run's snapshot `name` holds.
async function expectSnapshot(page, snapshots, name) {
  const text = join(snapshots, name + '.txt');
  if (existsSync(text)) {
    assert.equal(await page.evaluate(() => velmoraPage.textScreen()), readFileSync(text, 'utf8'), name);
    return;
  }
  const expected = readIndexedPng(readFileSync(join(snapshots, name + '.png')));
  const shown = await canvasPixels(page);
  assert.deepEqual([shown.width, shown.height], [expected.width, expected.height], name + ': picture size');
  const diff = differingPixels(shown.rgba, expected.rgba);
  assert.equal(diff.count, 0, `${name}: ${diff.count} pixels differ, the first at ` +
    `(${diff.first % expected.width}, ${Math.floor(diff.first / expected.width)})`);
}

// The pointer canvas holds the pointer with its first pixel, the arrow's tip
// or the text pointer's cell corner, at (x, y) of the picture ('pointer X Y'
// steps are the page's alone).
async function expectPointerAt(page, x, y) {
  const first = await page.evaluate(() => {
    const canvas = document.getElementById('pointer');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 3; i < data.length; i += 4) if (data[i]) return [((i - 3) / 4) % canvas.width, Math.floor((i - 3) / 4 / canvas.width)];
    return null;
  });
  assert.deepEqual(first, [x, y], 'the pointer');
}

// Plays the steps on the page, checking every snapshot against the native run.
async function play(page, steps, snapshots) {
  for (const step of steps) {
    if (step[0] === 'snapshot') await expectSnapshot(page, snapshots, step[1]);
    else if (step[0] === 'pointer') await expectPointerAt(page, step[1], step[2]);
    else await playStep(page, step);
  }
}

// The bytes of a file of the page's directory, through its Download button.
async function download(page, name) {
  const path = join(chromium.downloads, name);
  rmSync(path, { force: true });
  await page.evaluate(() => { document.getElementById('files-panel').open = true; });
  await page.click(`#files button[data-file="${name}"]`);
  // Done when the file is there and its size holds still.
  let size = -1;
  for (let i = 0; i < 500; ++i) {
    await new Promise((done) => setTimeout(done, 20));
    const now = existsSync(path) ? statSync(path).size : -1;
    if (now > 0 && now === size && !readdirSync(chromium.downloads).some((f) => f.endsWith('.crdownload'))) break;
    size = now;
  }
  return readFileSync(path);
}

// More than the 15 words of the BIOS buffer, typed at once.
const RELATION = 'x^2+y^2<16+0*x*y';

test('typing a relation, plotting and zooming with the mouse show the native screens', async () => {
  const steps = [
    ['type', RELATION], ['snapshot', 'typed'], ['cell', 5, 10], ['pointer', 72, 64],
    ['key', 'Ctrl+P'], ['snapshot', 'plot'],
    ['pixel', 240, 120], ['pointer', 240, 120], ['click', 'left'], ['pixel', 420, 300], ['click', 'right'], ['key', 'Enter'],
    ['snapshot', 'zoom'],
    ['key', 'Enter'], ['snapshot', 'settings'],
  ];
  const snapshots = runNative(mkdtempSync(join(tmpdir(), 'velmora-web-')), steps);
  const page = await openPage(chromium, url);
  await play(page, steps, snapshots);
  await page.close();
});

test('files: Save and Save-PCX download as the native files, and after a reload Retrieve shows them', async () => {
  const saving = [
    ['type', RELATION], ['key', 'Ctrl+P'], ['pixel', 100, 100], ['click', 'left'], ['pixel', 300, 250],
    ['click', 'right'], ['key', 'Enter'], ['key', 'Enter'],
    ['key', 'Ctrl+S'], ['snapshot', 'save_prompt'], ['type', 'RING'], ['key', 'Enter'],
    ['cell', 25, 41], ['click', 'left'], ['type', 'RING'], ['key', 'Enter'], ['snapshot', 'saved'],
  ];
  const retrieving = [
    ['key', 'Ctrl+R'], ['snapshot', 'retrieve_prompt'], ['type', 'RING'], ['key', 'Enter'], ['snapshot', 'retrieved'],
    ['key', 'Ctrl+P'], ['snapshot', 'replot'], ['key', 'Enter'],
    ['cell', 25, 53], ['click', 'left'], ['type', 'RING'], ['key', 'Enter'], ['snapshot', 'picture'],
  ];
  const dir = mkdtempSync(join(tmpdir(), 'velmora-web-'));
  const savedSnapshots = runNative(dir, saving);
  const page = await openPage(chromium, url);
  await play(page, saving, savedSnapshots);
  await page.evaluate(() => velmoraPage.sync());
  for (const name of ['RING.REL', 'RING.PCX']) {
    assert.deepEqual(await download(page, name), readFileSync(join(dir, name)), name);
  }

  const retrievedSnapshots = runNative(dir, retrieving);
  await page.reload();
  await waitIdle(page);
  assert.ok((await page.evaluate(() => velmoraPage.files())).includes('RING.REL'), 'kept across the reload');
  await play(page, retrieving, retrievedSnapshots);
  await page.close();
});

// A relation file cut short, and a PCX header over far too few bytes.
const DAMAGED = {
  'BAD.REL': Buffer.from('SJ' + 'x'.repeat(98), 'latin1'),
  'BAD.PCX': Buffer.concat([Buffer.from([10, 5, 1, 1, 0, 0, 0, 0, 0x7F, 2, 0xDF, 1]), Buffer.alloc(116, 1),
                            Buffer.from([0xC5, 0xFF])]),
};

test('the picture is 4:3, in whole multiples of its base size where they fit', async () => {
  const page = await openPage(chromium, url);
  const cases = [[1000, 760, 640, 480], [1400, 1100, 1280, 960], [2000, 1560, 1920, 1440], [500, 420, 0, 0]];
  for (const [viewW, viewH, boxW, boxH] of cases) {
    await page.setViewport({ width: viewW, height: viewH });
    const box = await page.evaluate(() => {
      window.dispatchEvent(new Event('resize'));  // the page lays out on resize; have it done now
      const r = document.getElementById('screen').getBoundingClientRect();
      const stage = document.getElementById('stage');
      return { w: r.width, h: r.height, stageW: stage.clientWidth, stageH: stage.clientHeight };
    });
    if (boxW) {
      assert.deepEqual([box.w, box.h], [boxW, boxH], `${viewW} x ${viewH}`);
    } else {  // smaller than the base: the largest 4:3 that fits
      assert.ok(Math.abs(box.w * 3 - box.h * 4) <= 4 && (box.w === box.stageW || Math.abs(box.h - box.stageH) <= 1),
                `${viewW} x ${viewH}: ${box.w} x ${box.h} in ${box.stageW} x ${box.stageH}`);
    }
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard goes to the canvas');
  await page.close();
});

test('a key the settings screen does not know beeps as the native program does', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-web-'));
  writeFileSync(join(dir, 'beep.script'), 'key F9\n');
  const native = spawnSync(resolve(options.velmora), [], {
    cwd: dir, encoding: 'utf8', env: { ...process.env, VELMORA_SCRIPT: join(dir, 'beep.script'), VELMORA_SNAPSHOTS: dir },
  });
  const beeps = [...native.stderr.matchAll(/beep (\d+) Hz/g)].map((m) => Number(m[1]));
  assert.equal(beeps.length, 1, native.stderr);
  const page = await openPage(chromium, url);
  await playStep(page, ['key', 'F9']);
  // The tone, then silence.
  assert.deepEqual(await page.evaluate(() => velmoraPage.tones()), [beeps[0], 0]);
  await page.close();
});

test('damaged uploads get the messages of the native program, and the page goes on', async () => {
  const steps = [
    ['key', 'Ctrl+R'], ['type', 'BAD'], ['key', 'Enter'], ['snapshot', 'bad_relation'],
    ['key', 'Space'], ['snapshot', 'after_relation'],
    ['cell', 25, 53], ['click', 'left'], ['type', 'BAD'], ['key', 'Enter'], ['snapshot', 'bad_picture'],
    ['key', 'Space'], ['snapshot', 'after_picture'],
  ];
  const dir = mkdtempSync(join(tmpdir(), 'velmora-web-'));
  const uploads = mkdtempSync(join(tmpdir(), 'velmora-upload-'));
  for (const [name, bytes] of Object.entries(DAMAGED)) {
    writeFileSync(join(dir, name), bytes);
    writeFileSync(join(uploads, name), bytes);
  }
  const snapshots = runNative(dir, steps);
  const page = await openPage(chromium, url);
  const input = await page.$('#upload');
  await input.uploadFile(...Object.keys(DAMAGED).map((name) => join(uploads, name)));
  await page.waitForFunction(() => ['BAD.REL', 'BAD.PCX'].every((n) => velmoraPage.files().includes(n)));
  await page.focus('#screen');
  await play(page, steps, snapshots);
  await page.close();
});

test('the launcher starts velmora in the page, which hands its files back when it quits', async () => {
  const page = await openPage(chromium, url, '?program=launcher');
  const menu = await page.evaluate(() => velmoraPage.textScreen());
  await playStep(page, ['key', '4']);
  assert.equal(await page.evaluate(() => velmoraPage.program), 'velmora');
  assert.match(await page.evaluate(() => velmoraPage.textScreen()), /^Velmora /);
  for (const step of [['key', 'Ctrl+S'], ['type', 'CHILD'], ['key', 'Enter'], ['key', 'Ctrl+Q']]) {
    await playStep(page, step);
  }
  assert.equal(await page.evaluate(() => velmoraPage.program), 'launcher');
  assert.equal(await page.evaluate(() => velmoraPage.textScreen()), menu);
  assert.ok((await page.evaluate(() => velmoraPage.files())).includes('CHILD.REL'));
  await page.close();
});
