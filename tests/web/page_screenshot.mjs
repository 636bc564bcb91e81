// The README's picture of the page: velmora in headless Chromium with a
// relation typed and plotted, saved as docs/web-page.png.
//
//   node tests/web/page_screenshot.mjs --page build/web --out docs/web-page.png
import { parseArgs } from 'node:util';
import { launchBrowser, openPage, playStep } from './browser.mjs';
import { serve } from './serve.mjs';

const { values: options } = parseArgs({ options: { page: { type: 'string' }, out: { type: 'string' } } });
const { server, url } = await serve(options.page);
const chromium = await launchBrowser();
const page = await openPage(chromium, url);
await page.setViewport({ width: 900, height: 720 });
for (const step of [['type', 'x^2+y^2<16'], ['key', 'Ctrl+P'], ['pixel', 470, 130]]) await playStep(page, step);
await page.screenshot({ path: options.out });
await chromium.close();
server.close();
