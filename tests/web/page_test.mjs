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
import { launchBrowser, openPage, playStep, waitIdle, canvasPixels, pictureSpot } from './browser.mjs';
import { readPng } from './png.mjs';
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
function runNative(dir, steps, args = []) {
  const script = join(dir, 'session.script'), snapshots = join(dir, 'snapshots');
  writeFileSync(script, steps.filter((s) => s[0] !== 'pointer').map((s) => s.join(' ')).join('\n') + '\n');
  spawnSync('mkdir', ['-p', snapshots]);
  const run = spawnSync(resolve(options.velmora), args, {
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
  // The text screens are in the page as text too, for screen readers.
  const region = () => page.evaluate(() => document.getElementById('text-screen').textContent);
  if (existsSync(text)) {
    assert.equal(await page.evaluate(() => velmoraPage.textScreen()), readFileSync(text, 'utf8'), name);
    assert.equal(await region(), readFileSync(text, 'utf8'), name + ': the live region');
    return;
  }
  assert.match(await region(), /shows a picture/, name + ': the live region');
  const expected = readPng(readFileSync(join(snapshots, name + '.png')));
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
  const { width, rgba } = await canvasPixels(page, 'pointer');
  let first = null;
  for (let i = 3; i < rgba.length && !first; i += 4) if (rgba[i]) first = [((i - 3) / 4) % width, Math.floor((i - 3) / 4 / width)];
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
  // Beside them two the page refuses, each named with its reason.
  writeFileSync(join(uploads, 'BIG50.REL'), Buffer.alloc((16 << 20) + 1));
  writeFileSync(join(uploads, 'notes.txt'), 'x<1');
  const input = await page.$('#upload');
  await input.uploadFile(...[...Object.keys(DAMAGED), 'BIG50.REL', 'notes.txt'].map((name) => join(uploads, name)));
  await page.waitForFunction(() => ['BAD.REL', 'BAD.PCX'].every((n) => velmoraPage.files().includes(n)));
  await page.waitForFunction(() => /Uploaded/.test(document.getElementById('status').textContent));
  assert.deepEqual((await page.evaluate(() => document.getElementById('status').textContent)).split('\n'), [
    'Uploaded BAD.REL, BAD.PCX',
    'Not taken: BIG50.REL (16.0 MB, more than the 16 MB limit)',
    'Not taken: notes.txt (not a relation file (.REL) or a picture (.PCX))',
  ]);
  assert.ok(!(await page.evaluate(() => velmoraPage.files())).includes('notes.txt'));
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

// Waits for the page's layout after a change of the viewport (it lays out on
// resize and when the stage's size changes).
const settled = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

test('a save is in the store once the program goes on: a reload at once keeps it, other tabs list and retrieve it', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'velmora-web-'));
  runNative(dir, [['type', 'x<1'], ['key', 'Ctrl+S'], ['type', 'ONE'], ['key', 'Enter']]);
  const first = await openPage(chromium, url);
  const second = await openPage(chromium, url, '', { context: first.browserContext() });
  await playStep(second, ['type', 'y<2']);
  for (const step of [['type', 'x<1'], ['key', 'Ctrl+S'], ['type', 'ONE']]) await playStep(first, step);
  // The reload comes the moment the program waits again after the save.
  await first.keyboard.press('Enter');
  await first.waitForFunction(() => velmoraPage.idle(), { polling: 1 });
  await first.reload();
  await waitIdle(first);
  assert.deepEqual(Buffer.from(await first.evaluate(() => velmoraPage.readFile('ONE.REL'))),
                   readFileSync(join(dir, 'ONE.REL')), 'the save survived the reload');
  // The second tab started before the save: its prompt lists the file all the same, and its save wins.
  await playStep(second, ['key', 'Ctrl+S']);
  assert.match(await second.evaluate(() => velmoraPage.textScreen()), /ONE\.REL/, "the other tab's file is listed");
  for (const step of [['type', 'ONE'], ['key', 'Enter']]) await playStep(second, step);
  const third = await openPage(chromium, url, '', { context: first.browserContext() });
  for (const page of [first, third]) {
    for (const step of [['key', 'Ctrl+R'], ['type', 'ONE'], ['key', 'Enter']]) await playStep(page, step);
    const text = await page.evaluate(() => velmoraPage.textScreen());
    assert.ok(text.includes('y<2') && !text.includes('x<1'), 'the latest save is retrieved:\n' + text);
  }
  await third.close();
  await second.close();
  await first.close();
});

test('while a save is on its way to the store the program waits for it, and leaving the page asks first', async () => {
  const page = await openPage(chromium, url);
  for (const step of [['type', 'x<1'], ['key', 'Ctrl+S'], ['type', 'HELD']]) await playStep(page, step);
  // Another transaction holds the store until told to let go.
  await page.evaluate(() => new Promise((held) => {
    const request = indexedDB.open('velmora-files', 1);
    request.onsuccess = () => {
      const store = request.result.transaction('files', 'readwrite').objectStore('files');
      window.holdStore = true;
      const spin = () => { if (window.holdStore) store.get('').onsuccess = spin; };
      spin();
      held();
    };
  }));
  const leaving = () => page.evaluate(() => {
    const e = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(e);
    return { waiting: velmoraPage.idle(), asks: e.defaultPrevented };
  });
  await page.keyboard.press('Enter');
  await new Promise((done) => setTimeout(done, 300));
  assert.deepEqual(await leaving(), { waiting: false, asks: true }, 'the save is not done yet');
  await page.evaluate(() => { window.holdStore = false; });
  await waitIdle(page);
  assert.deepEqual(await leaving(), { waiting: true, asks: false }, 'the save is done');
  await page.reload();
  await waitIdle(page);
  assert.ok((await page.evaluate(() => velmoraPage.files())).includes('HELD.REL'));
  await page.close();
});

test('a full store is reported with the file, once, and the program goes on', async () => {
  const page = await openPage(chromium, url);
  await page.evaluate(() => {
    window.puts = 0;
    IDBObjectStore.prototype.put = function () {
      ++window.puts;
      throw new DOMException('the quota is used up', 'QuotaExceededError');
    };
  });
  for (const step of [['type', 'x<1'], ['key', 'Ctrl+S'], ['type', 'FULL'], ['key', 'Enter']]) await playStep(page, step);
  // Longer than the one second at which a store used to be rewritten.
  await new Promise((done) => setTimeout(done, 1200));
  assert.deepEqual(await page.evaluate(() => [document.getElementById('status').textContent, window.puts, velmoraPage.files()]),
                   ["The browser's store is full: FULL.REL is kept only until this page closes.", 1, ['FULL.REL']]);
  await page.close();
});

// The picture's CSS size at each viewport: a size where whole multiples of
// the picture's pixels fill most of the box, null where the largest 4:3 box
// is filled.
const LAYOUTS = [
  ['desktop 1920 x 950', { width: 1920, height: 950 }, null],
  ['laptop at scale 1.25', { width: 1536, height: 730, deviceScaleFactor: 1.25 }, null],
  ['1440 x 820 at scale 2', { width: 1440, height: 820, deviceScaleFactor: 2 }, [960, 720]],
  ['phone 390 x 844 at scale 3', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, [390, 292.5]],
  ['the phone turned', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, null],
];

// Each canvas's top-left part the picture's size covers the picture's box
// exactly (the canvases may be larger than the picture).
async function expectCanvasesFitBox(page, name) {
  const fits = await page.evaluate(() => {
    const b = document.getElementById('screen-box').getBoundingClientRect();
    const { w, h } = velmoraPage.pictureSize();
    return ['screen', 'pointer'].map((id) => {
      const canvas = document.getElementById(id), r = canvas.getBoundingClientRect();
      const off = [r.left - b.left, r.top - b.top, r.width * w / canvas.width - b.width, r.height * h / canvas.height - b.height];
      return off.every((v) => Math.abs(v) < 1 / 32) || `${id} off the box by ${off}`;
    });
  });
  assert.deepEqual(fits, [true, true], name);
}

test('the picture fills the largest 4:3 box below the toolbar, on whole device pixels', async () => {
  const page = await openPage(chromium, url);
  for (const [name, viewport, cssSize] of LAYOUTS) {
    await page.setViewport(viewport);
    await waitIdle(page);
    await settled(page);
    const m = await page.evaluate(() => {
      const r = document.getElementById('screen-box').getBoundingClientRect();
      const s = document.getElementById('stage').getBoundingClientRect();
      return { w: r.width, h: r.height, x: r.left - s.left, y: r.top - s.top, stageW: s.width, stageH: s.height,
               ratio: devicePixelRatio };
    });
    await expectCanvasesFitBox(page, name);
    // Layout reckons in 1/64 CSS px: a device pixel is whole within that.
    const device = (v) => (Math.abs(v * m.ratio - Math.round(v * m.ratio)) <= m.ratio / 64 ? Math.round(v * m.ratio) : v * m.ratio);
    assert.ok(m.x >= 0 && m.y >= 0 && m.x + m.w <= m.stageW + 0.01 && m.y + m.h <= m.stageH + 0.01, name + ': inside the stage ' + JSON.stringify(m));
    assert.ok(Number.isInteger(device(m.x)) && Number.isInteger(device(m.y)), `${name}: at (${m.x}, ${m.y}) CSS px`);
    assert.ok(Math.abs(device(m.w) * 3 - device(m.h) * 4) <= 3, `${name}: 4:3, ${m.w} x ${m.h}`);
    if (cssSize) {  // the height within a device pixel: 4:3 of the width may fall between two
      assert.ok(device(m.w) === cssSize[0] * m.ratio && Math.abs(m.h - cssSize[1]) * m.ratio <= 1,
                `${name}: ${m.w} x ${m.h}, not ${cssSize.join(' x ')}`);
    } else {
      const fit = Math.floor(Math.min(Math.floor(m.stageW * m.ratio), Math.floor(m.stageH * m.ratio) * 4 / 3));
      assert.equal(device(m.w), fit, `${name}: fills ${m.stageW} x ${m.stageH}`);
    }
  }
  await page.close();
});

// What the page shows, device pixel for device pixel, against the
// canvases' pixels (the pointer over the picture; the cursor's blink
// hidden): each device pixel of the box must be one of the picture pixels it
// overlaps, never a blend, never a pixel from beyond the picture; around the
// box (past the focus ring) the stage is bare. The browser may paint the box
// a device pixel off its layout position, so the nearest fitting place counts.
const RING_CSS_PX = 4;
const BARE = [0, 0, 0];
async function expectShownAsDrawn(page, name) {
  const picture = await canvasPixels(page), pointer = await canvasPixels(page, 'pointer');
  const { width: w, height: h } = picture;
  const at = await page.evaluate(() => {
    document.getElementById('cursor').style.visibility = 'hidden';
    const b = document.getElementById('screen-box').getBoundingClientRect();
    const device = (v) => Math.round(v * devicePixelRatio);
    return { ratio: devicePixelRatio, box: { x: device(b.left), y: device(b.top), w: device(b.width), h: device(b.height) },
             stageTop: device(document.getElementById('stage').getBoundingClientRect().top) };
  });
  await settled(page);
  const shot = readPng(Buffer.from(await page.screenshot()));
  await page.evaluate(() => { document.getElementById('cursor').style.visibility = ''; });
  const ring = Math.ceil(RING_CSS_PX * at.ratio);
  // The picture's units a device pixel overlaps, along one direction.
  const overlapped = (units, devices) => Array.from({ length: devices }, (_, d) => {
    const first = Math.floor(d * units / devices), last = Math.min(units - 1, Math.ceil((d + 1) * units / devices) - 1);
    return Array.from({ length: last - first + 1 }, (_, k) => first + k);
  });
  const across = overlapped(w, at.box.w), down = overlapped(h, at.box.h);
  const expected = (x, y) => {
    const i = 4 * (y * w + x);
    return pointer.rgba[i + 3] ? pointer.rgba.subarray(i, i + 3) : picture.rgba.subarray(i, i + 3);
  };
  // The device pixels of the stage that are wrong with the box at (boxX, boxY), at most
  // `enough`; the box's alone unless `around`.
  const wrongPixels = (boxX, boxY, enough, around) => {
    const wrong = [];
    for (let sy = at.stageTop; sy < shot.height && wrong.length < enough; ++sy) {
      for (let sx = 0; sx < shot.width && wrong.length < enough; ++sx) {
        const seen = shot.rgba.subarray(4 * (sy * shot.width + sx), 4 * (sy * shot.width + sx) + 3);
        const dx = sx - boxX, dy = sy - boxY;
        if (dx >= 0 && dy >= 0 && dx < at.box.w && dy < at.box.h) {
          if (!down[dy].some((y) => across[dx].some((x) => expected(x, y).every((v, k) => v === seen[k])))) {
            wrong.push(`(${dx}, ${dy}) of the box`);
          }
        } else if (around && (dx < -ring || dy < -ring || dx >= at.box.w + ring || dy >= at.box.h + ring) &&
                   !BARE.every((v, k) => v === seen[k])) {
          wrong.push(`(${sx}, ${sy}) of the page`);
        }
      }
    }
    return wrong;
  };
  const OFF = [[0, 0], [1, 0], [0, 1], [1, 1], [-1, 0], [0, -1], [-1, -1], [1, -1], [-1, 1]];
  const [ox, oy] = OFF.find(([x, y]) => !wrongPixels(at.box.x + x, at.box.y + y, 1, false).length) || [0, 0];
  assert.deepEqual(wrongPixels(at.box.x + ox, at.box.y + oy, 5, true), [],
                   `${name}: the ${at.box.w} x ${at.box.h} device pixels of the box are the picture, the page around it bare`);
}

test('what the box shows is the picture, sharp, on the text screen, in the view and on the text screen again', async () => {
  // Three device pixels a picture pixel across (and down in the view).
  const page = await openPage(chromium, url, '', { viewport: { width: 1440, height: 820, deviceScaleFactor: 2 } });
  await playStep(page, ['type', RELATION]);
  await expectShownAsDrawn(page, 'settings');
  await playStep(page, ['pixel', 240, 120]);
  await playStep(page, ['key', 'Ctrl+P']);
  await expectShownAsDrawn(page, 'view');
  await playStep(page, ['key', 'Enter']);
  await expectShownAsDrawn(page, 'settings again');
  await page.close();
});

// The keys the program uses and a browser would take for itself.
const PROGRAM_KEYS = ['F2', 'F4', 'F5', 'F6', 'F8', 'Tab', 'Esc', 'Ctrl+S', 'Enter', 'Ctrl+R', 'Enter', 'Ctrl+V', 'Esc', 'Ctrl+Q'];
// (Ctrl+Q last: it ends the program.)

test('the keys stay with the program: a margin click gives them back, the browser gets none, Ctrl+F10 leads to the help', async () => {
  const steps = [['type', RELATION], ['key', 'Ctrl+P'], ['snapshot', 'plot'], ['key', 'Enter']];
  const snapshots = runNative(mkdtempSync(join(tmpdir(), 'velmora-web-')), steps);
  const page = await openPage(chromium, url);
  await play(page, steps.slice(0, 1), snapshots);
  await page.evaluate(() => document.activeElement.blur());
  const margin = await page.evaluate(() => {
    const s = document.getElementById('stage').getBoundingClientRect();
    return { x: s.left + 3, y: s.bottom - 3 };
  });
  await page.mouse.click(margin.x, margin.y);
  assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('screen-box').className]),
                   ['screen', 'has-keys'], 'the canvas has the keys again, and shows it');
  await play(page, steps.slice(1), snapshots);

  await page.evaluate(() => {
    window.keyLog = [];
    window.addEventListener('keydown', (e) => keyLog.push(e.defaultPrevented ? '' : e.code));
  });
  for (const key of PROGRAM_KEYS.slice(0, -1)) await playStep(page, ['key', key]);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyQ');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => velmoraPage.ended());
  assert.deepEqual(await page.evaluate(() => keyLog.filter((code) => code && !/^(Control|Shift)/.test(code))), [],
                   'keys left to the browser');

  await page.focus('#screen');
  await page.keyboard.down('Control');
  await page.keyboard.press('F10');
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'help-button');
  await page.keyboard.press('Enter');
  const help = await page.evaluate(() => ({ open: document.getElementById('help-panel').open,
                                            text: document.getElementById('help').innerText }));
  assert.ok(help.open, 'Enter opens the help');
  const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
  const section = readme.slice(readme.indexOf('## Keys and buttons'));
  for (const heading of section.slice(0, section.indexOf('\n## ')).matchAll(/^### (.+)$/gm)) {
    assert.ok(help.text.includes(heading[1]), 'the help has the README\'s "' + heading[1] + '"');
  }
  assert.match(help.text, /Ctrl\+F10/);
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'help-button', 'Tab goes on along the page');
  const head = await page.evaluate(async () => {
    const icon = await fetch(document.querySelector('link[rel=icon]').href);
    return { title: document.title, icon: icon.ok && icon.headers.get('content-type') };
  });
  assert.match(head.title, /^velmora .*relations/);
  assert.equal(head.icon, 'image/png');
  await page.close();
});

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The centre of a key of the page's key bar, by its label.
async function keyBarSpot(page, label) {
  return page.evaluate((text) => {
    const key = Array.from(document.querySelectorAll('#key-bar button')).find((b) => b.textContent === text);
    const r = key.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, label);
}
const pixelSpot = (page, x, y) => pictureSpot(page, 0, 0, x, y);
// On a phone a pixel of the picture is less than a CSS pixel, and touches
// come at whole CSS pixels: the first pixel from (x, y) on that one reaches.
function reachablePixel(page, x, y) {
  return page.evaluate((px, py) => {
    const r = document.getElementById('screen-box').getBoundingClientRect();
    const reach = (start, size, units, u) => {
      for (;; ++u) if (Math.ceil(start + u * size / units) < start + (u + 1) * size / units) return u;
    };
    return [reach(r.left, r.width, 640, px), reach(r.top, r.height, 480, py)];
  }, x, y);
}

test('by touch on a phone: a tap brings up the keyboard, the key bar plots, a drag, Corner 1 and a long press zoom', async () => {
  const page = await openPage(chromium, url, '', { viewport: PHONE });
  const [x1, y1] = await reachablePixel(page, 240, 120), [x2, y2] = await reachablePixel(page, 420, 300);
  const steps = [
    ['cell', 5, 10], ['click', 'left'], ['type', RELATION], ['snapshot', 'typed'], ['key', 'Ctrl+P'], ['snapshot', 'plot'],
    ['pixel', x1, y1], ['click', 'left'], ['pixel', x2, y2], ['click', 'right'], ['key', 'Enter'], ['snapshot', 'zoom'],
    ['key', 'Enter'], ['snapshot', 'settings'],
  ];
  const snapshots = runNative(mkdtempSync(join(tmpdir(), 'velmora-web-')), steps);
  const tapKey = async (label) => {
    const at = await keyBarSpot(page, label);
    await page.touchscreen.tap(at.x, at.y);
    await waitIdle(page);
  };
  const cell = await page.evaluate(() => {
    const r = document.getElementById('screen-box').getBoundingClientRect();
    return { x: r.left + 9.5 * r.width / 80, y: r.top + 4.5 * r.height / 25 };
  });
  await page.touchscreen.tap(cell.x, cell.y);
  await waitIdle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'touch-keys', 'the soft keyboard has the focus');
  for (const ch of RELATION) await page.keyboard.sendCharacter(ch);  // as a soft keyboard types: input events only
  await waitIdle(page);
  await expectSnapshot(page, snapshots, 'typed');
  await tapKey('Ctrl+P');
  await expectSnapshot(page, snapshots, 'plot');
  // A drag only moves the pointer; Corner 1 clicks there.
  const from = await pixelSpot(page, 100, 400), corner1 = await pixelSpot(page, x1, y1);
  await page.touchscreen.touchStart(from.x, from.y);
  await page.touchscreen.touchMove(corner1.x, corner1.y);
  await page.touchscreen.touchEnd();
  await waitIdle(page);
  await tapKey('Corner 1');
  // A long press is the right button.
  const corner2 = await pixelSpot(page, x2, y2);
  await page.touchscreen.touchStart(corner2.x, corner2.y);
  await new Promise((done) => setTimeout(done, 800));
  await page.touchscreen.touchEnd();
  await waitIdle(page);
  await tapKey('Enter');
  await expectSnapshot(page, snapshots, 'zoom');
  await tapKey('Enter');
  await expectSnapshot(page, snapshots, 'settings');
  await page.close();
});

test('Save picture downloads the screen as the window\'s Print Screen saves it', async () => {
  const steps = [['type', RELATION], ['key', 'Ctrl+P'], ['snapshot', 'plot']];
  const snapshots = runNative(mkdtempSync(join(tmpdir(), 'velmora-web-')), steps);
  const page = await openPage(chromium, url);
  await play(page, steps, snapshots);
  const picture = join(chromium.downloads, 'velmora-001.png');
  rmSync(picture, { force: true });
  await page.click('#save-picture');
  for (let i = 0; i < 500 && !existsSync(picture); ++i) await new Promise((done) => setTimeout(done, 20));
  const saved = readPng(readFileSync(picture)), shown = readPng(readFileSync(join(snapshots, 'plot.png')));
  assert.deepEqual([saved.width, saved.height], [shown.width, shown.height]);
  assert.equal(differingPixels(saved.rgba, shown.rgba).count, 0, 'the PNG has the screen\'s pixels');
  await page.close();
});

test('the text cursor blinks over the canvas, by itself, where the Print Screen draws it, also back from the view', async () => {
  const page = await openPage(chromium, url);
  const rounds = [['typed', [['type', RELATION]]], ['back from the view', [['key', 'Ctrl+P'], ['key', 'Enter']]]];
  for (const [index, [name, steps]] of rounds.entries()) {
    for (const step of steps) await playStep(page, step);
    await waitIdle(page);
    const picture = join(chromium.downloads, `velmora-${String(index + 1).padStart(3, '0')}.png`);
    rmSync(picture, { force: true });
    await page.click('#save-picture');
    for (let i = 0; i < 500 && !existsSync(picture); ++i) await new Promise((done) => setTimeout(done, 20));
    // The canvas holds the screen without the cursor, the Print Screen with it:
    // they differ in the cursor's lines alone.
    const saved = readPng(readFileSync(picture)), shown = await canvasPixels(page);
    assert.deepEqual([shown.width, shown.height], [saved.width, saved.height], name);
    let left = Infinity, top = Infinity, right = -1, bottom = -1, colour = null;
    for (let i = 0; i < saved.rgba.length; i += 4) {
      if (saved.rgba.subarray(i, i + 3).every((v, k) => v === shown.rgba[i + k])) continue;
      const x = (i / 4) % saved.width, y = Math.floor(i / 4 / saved.width);
      left = Math.min(left, x); top = Math.min(top, y); right = Math.max(right, x); bottom = Math.max(bottom, y);
      colour = colour || `rgb(${saved.rgba[i]}, ${saved.rgba[i + 1]}, ${saved.rgba[i + 2]})`;
    }
    assert.ok(right >= 0, name + ': the Print Screen shows a cursor');
    const cursor = await page.evaluate(() => {
      const e = document.getElementById('cursor');
      const across = (v, size) => Math.round(parseFloat(v) * size / 100);
      const { w, h } = velmoraPage.pictureSize();
      return { shown: !e.hidden, left: across(e.style.left, w), top: across(e.style.top, h),
               width: across(e.style.width, w), height: across(e.style.height, h),
               colour: getComputedStyle(e).backgroundColor,
               blinking: e.getAnimations().some((a) => a.playState === 'running') };
    });
    assert.deepEqual(cursor, { shown: true, left, top, width: right - left + 1, height: bottom - top + 1, colour,
                               blinking: true }, name);
  }
  await page.close();
});

test('Share copies a link that carries the relation file, and the link opens velmora with it', async () => {
  const steps = [['type', RELATION], ['key', 'Ctrl+P'], ['key', 'Enter'], ['key', 'Ctrl+S'], ['type', 'SHARED'], ['key', 'Enter']];
  const dir = mkdtempSync(join(tmpdir(), 'velmora-web-'));
  runNative(dir, steps);
  const page = await openPage(chromium, url);
  await page.browserContext().overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  for (const step of steps.slice(0, 3)) await playStep(page, step);
  await page.click('#share');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  const fragment = new URL(link).hash;
  assert.match(fragment, /^#rel=[A-Za-z0-9_-]+$/);
  assert.deepEqual(Buffer.from(fragment.slice(5), 'base64url'), readFileSync(join(dir, 'SHARED.REL')),
                   'the link carries the relation file');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys go back to the program');
  await page.close();

  // Opened, as velmora opens a relation file named at its start.
  const opened = runNative(dir, [['snapshot', 'opened']], ['SHARED.REL']);
  const linked = await openPage(chromium, url, fragment);
  assert.ok((await linked.evaluate(() => velmoraPage.textScreen())).includes(RELATION), 'the relation is retrieved');
  await expectSnapshot(linked, opened, 'opened');
  assert.deepEqual(await linked.evaluate(() => velmoraPage.files()), [], "the link put no file among the user's");
  // A damaged link gets Retrieve's own message.
  writeFileSync(join(dir, 'DAMAGED.REL'), Buffer.from('Ux', 'base64url'));
  const damaged = runNative(dir, [['snapshot', 'damaged']], ['DAMAGED.REL']);
  await linked.close();
  const broken = await openPage(chromium, url, '#rel=Ux');
  await expectSnapshot(broken, damaged, 'damaged');
  assert.match(await broken.evaluate(() => velmoraPage.textScreen()), /Invalid Relation datafile\./);
  await broken.close();
});

test('the page installs as an app, and after one visit it starts with its server gone', async () => {
  const own = await serve(options.page);
  const page = await openPage(chromium, own.url);
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const types = await Promise.all(manifest.icons.map(async (icon) => (await fetch(icon.src)).headers.get('content-type')));
    return { name: manifest.name, start: manifest.start_url, sizes: manifest.icons.map((icon) => icon.sizes), types };
  });
  assert.equal(icons.name, 'velmora');
  assert.ok(icons.sizes.includes('256x256') && icons.types.every((type) => type === 'image/png'), JSON.stringify(icons));
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => {
    if (navigator.serviceWorker.controller) done();
    else navigator.serviceWorker.addEventListener('controllerchange', done);
  })));
  own.server.close();
  own.server.closeAllConnections();
  await page.reload();
  await waitIdle(page);
  assert.match(await page.evaluate(() => velmoraPage.textScreen()), /^Velmora /);
  await page.close();
});

test('opened from the disk the page says how to serve it', async () => {
  const page = await chromium.browser.newPage();
  await page.goto('file://' + resolve(options.page, 'index.html'));
  const shown = await page.evaluate(() => !document.getElementById('served-from-disk').hidden &&
                                          document.getElementById('serve-command').textContent);
  assert.ok(shown && shown.startsWith('python3 -m http.server 8000') && shown.includes(resolve(options.page)), String(shown));
  await page.close();
});
