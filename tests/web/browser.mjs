// Headless Chromium for the page's tests and benchmark: found on PATH (or
// CHROMIUM=PATH), started with a fresh profile, and the steps of a headless
// script played on the page as a person would (keys, pointer, buttons).
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter } from 'node:path';
import { accessSync, constants } from 'node:fs';

const CHROMIUM_NAMES = ['chromium', 'chromium-browser'];

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of CHROMIUM_NAMES) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM=/path/to/chromium');
}

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'velmora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const downloads = join(profile, 'downloads');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           defaultViewport: { width: 1000, height: 760 },
                                           downloadBehavior: { policy: 'allow', downloadPath: downloads } });
  return { browser, downloads,
           close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// Opens the page (query such as '?program=launcher') in a browser context of
// its own (its own IndexedDB) unless given one (another tab of the same
// browser profile), and waits for the first screen. Closing the page closes
// a context it made. viewport: puppeteer's (size, scale, touch).
export async function openPage(chromium, url, query = '', { context = null, viewport = null } = {}) {
  const own = !context;
  if (own) {
    context = await chromium.browser.createBrowserContext({
      downloadBehavior: { policy: 'allow', downloadPath: chromium.downloads } });
  }
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message, e.stack));
  if (own) page.on('close', () => context.close().catch(() => {}));
  await page.setViewport(viewport || { width: 1000, height: 760 });
  await page.goto(url + query);
  await waitIdle(page);
  return page;
}

// Until the program waits for input with nothing left in the page's queue and
// its picture shown, twice in a row.
export async function waitIdle(page, timeout = 30000) {
  for (let round = 0; round < 2; ++round) {
    await page.waitForFunction(() => window.velmoraPage && window.velmoraPage.idle(), { timeout, polling: 10 });
    await new Promise((done) => setTimeout(done, 20));
  }
}

const KEY_NAMES = {
  Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Backspace: 'Backspace', Space: 'Space', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};
const MODIFIERS = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };
const BUTTONS = { left: 'left', right: 'right', middle: 'middle' };

async function pressKey(page, name) {
  const parts = name.split('+');
  const key = parts.pop();
  const held = parts.map((m) => MODIFIERS[m]);
  for (const m of held) await page.keyboard.down(m);
  await page.keyboard.press(KEY_NAMES[key] || (/^F\d+$/.test(key) ? key : key));
  for (const m of held.reverse()) await page.keyboard.up(m);
}

// Where on the page a pixel or a text cell of the picture is: the whole CSS
// pixel nearest its centre that still lies on it (the browser delivers
// mouse positions in whole CSS pixels, and the picture may be scaled by any
// factor). The picture fills the box; the canvases may reach beyond it.
export async function pictureSpot(page, unitsAcross, unitsDown, x, y) {
  return page.evaluate((across, down, ux, uy) => {
    const r = document.getElementById('screen-box').getBoundingClientRect();
    const picture = velmoraPage.pictureSize();
    const a = across || picture.w, d = down || picture.h;
    const spot = (start, size, units, u) => {
      const centre = start + (u + 0.5) * size / units;
      const on = (p) => Math.floor((p - start) / size * units) === u;
      return [Math.round(centre), Math.floor(centre), Math.ceil(centre)].find(on) ?? centre;
    };
    return { x: spot(r.left, r.width, a, ux), y: spot(r.top, r.height, d, uy) };
  }, unitsAcross, unitsDown, x, y);
}

// Plays one step of a headless script ([command, ...arguments]) on the page;
// `snapshot` steps are the caller's.
export async function playStep(page, step) {
  const [command, ...args] = step;
  if (command === 'type') await page.keyboard.type(args.join(' '));
  else if (command === 'key') await pressKey(page, args[0]);
  else if (command === 'pixel') {
    const at = await pictureSpot(page, 0, 0, args[0], args[1]);
    await page.mouse.move(at.x, at.y);
  } else if (command === 'cell') {
    const at = await pictureSpot(page, 80, 25, args[1] - 1, args[0] - 1);
    await page.mouse.move(at.x, at.y);
  } else if (command === 'click') {
    await page.mouse.down({ button: BUTTONS[args[0]] });
    await page.mouse.up({ button: BUTTONS[args[0]] });
  } else throw new Error('no browser form for ' + command);
  await waitIdle(page);
}

// The picture's pixels on its canvas (the top-left part the picture's size), RGBA.
export async function canvasPixels(page, canvasId = 'screen') {
  const { width, height, base64 } = await page.evaluate((id) => {
    const { w, h } = velmoraPage.pictureSize();
    const data = document.getElementById(id).getContext('2d').getImageData(0, 0, w, h).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: w, height: h, base64: btoa(text) };
  }, canvasId);
  return { width, height, rgba: new Uint8Array(Buffer.from(base64, 'base64')) };
}
