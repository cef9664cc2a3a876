// The browser edition against the native programs, paired run by run:
// one conversion in a warm module (Konatu, default mode; the font handed in
// and the files handed out included) against one native mivo process;
// mivo-sheet in the module against native mivo-sheet (both files, 24 px);
// and in Chromium, from choosing Konatu (the page loaded) to both sheets
// drawn, against native mivo-btron plus mivo-sheet on its folder's files
// (the page's route), with the page's stages; six
// fonts picked together against one after another. The page under load:
// its slowest answer and its memory while it lists a 13-million-line
// listing and while it converts 30 fonts in one batch. Then the page's size.
// Usage: node bench/web_bench.mjs NATIVE_BIN_DIR [RUNS]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { launchBrowser, mb, openTab } from '../tests/web/browser.mjs';
import { longListingFont, thirtyFonts } from '../tests/web/support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const [binDir, runsText] = process.argv.slice(2);
const runs = Number(runsText || 40);
const web = path.join(root, 'build/web');
const fontPath = '/usr/share/fonts/truetype/konatu/Konatu.ttf';
const font = new Uint8Array(fs.readFileSync(fontPath));
const { createMivo } = await import(path.join(web, 'mivo.mjs'));
const mivo = await createMivo();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (start) => Number(process.hrtime.bigint() - start) / 1e6;
function timed(action) {
  const start = process.hrtime.bigint();
  action();
  return ms(start);
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mivo-web-bench-'));
fs.writeFileSync(path.join(dir, 'Konatu.ttf'), font);
const native = (program, args) => {
  const child = spawnSync(path.join(binDir, program), args, { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
  if (child.status !== 0) throw new Error(`${program} ${args.join(' ')}: status ${child.status}`);
};
const converted = mivo.run('mivo', ['Konatu.ttf'], { 'Konatu.ttf': font }).files;
const sheetFiles = { 'Konatu.ttf': font, ...converted };

// Paired: native, module, native, module, ...
function pair(count, nativeRun, moduleRun) {
  const a = [], b = [];
  for (let i = 0; i < count; i++) {
    a.push(timed(nativeRun));
    b.push(timed(moduleRun));
  }
  return { native: median(a), module: median(b) };
}
const conversion = pair(runs, () => native('src/mivo', ['Konatu.ttf']),
                        () => mivo.run('mivo', ['Konatu.ttf'], { 'Konatu.ttf': font }));
const sheet = pair(Math.max(5, Math.floor(runs / 4)), () => native('src/sheet/mivo-sheet', ['Konatu.ttf']),
                   () => mivo.run('mivo-sheet', ['Konatu.ttf'], sheetFiles));

// Chromium: the page from file://, every other request refused.
const browser = await launchBrowser();
const page = await browser.newPage();
const pageUrl = pathToFileURL(path.join(web, 'mivo.html')).href;
await page.route('**/*', (route) => (route.request().url().startsWith(pageUrl) ? route.continue() : route.abort()));
// Each time a fresh page, loaded and its module ready (the page is open
// before a font is chosen), then from the file input's change to both sheets
// drawn, by the page's own performance marks; and where that time went.
const pageTimes = [], pipelineTimes = [], stageTimes = new Map();
for (let i = 0; i < 6; i++) {
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.module === 'ready', null, { timeout: 60000 });
  await page.setInputFiles('#font', { name: 'Konatu.ttf', mimeType: 'font/ttf', buffer: Buffer.from(font) });
  await page.waitForFunction(() => document.body.dataset.state === 'done' &&
    performance.getEntriesByName('mivo: sheets drawn').length > 0, null, { timeout: 60000 });
  const marks = await page.evaluate(() => {
    const all = performance.getEntriesByType('mark').filter((m) => m.name.startsWith('mivo: '));
    const start = all.find((m) => m.name === 'mivo: font chosen').startTime;
    return all.map((m) => [m.name.slice(6), m.startTime - start]).sort((a, b) => a[1] - b[1]);
  });
  pipelineTimes.push(timed(() => {
    native('src/route/mivo-btron', ['Konatu.ttf']);
    native('src/sheet/mivo-sheet', ['Konatu-Regular/Konatu-Regular.ttf']);
  }));
  if (i === 0) continue;  // the first load warms the browser's caches
  pageTimes.push(Object.fromEntries(marks)['sheets drawn']);
  for (const [label, at] of marks) stageTimes.set(label, [...(stageTimes.get(label) || []), at]);
}
// Six single-face fonts: picked together (one batch, faces side by side in
// the page's workers) against picked one after another, each waited for;
// the page's time from the input's change to the batch's end, by its marks
// (the files given by path, as a picker gives them), medians of 3 rounds.
const sixPaths = ['/usr/share/fonts/truetype/konatu/Konatu.ttf', '/usr/share/fonts/truetype/konatu/KonatuTohaba.ttf',
  '/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf', '/usr/share/fonts/truetype/baekmuk/dotum.ttf',
  '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf', '/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf']
  .filter((file) => fs.existsSync(file));
async function batchMs(files) {
  await page.setInputFiles('#font', files);
  await page.waitForFunction(() => document.body.dataset.state === 'done' &&
    performance.getEntriesByName('mivo: batch ended').length > 0, null, { timeout: 120000 });
  return page.evaluate(() => performance.getEntriesByName('mivo: batch ended')[0].startTime -
    performance.getEntriesByName('mivo: font chosen')[0].startTime);
}
const together = [], oneByOne = [];
for (let round = 0; round < 4; round++) {
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.module === 'ready', null, { timeout: 60000 });
  let sequential = 0;
  for (const file of sixPaths) sequential += await batchMs(file);
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.module === 'ready', null, { timeout: 60000 });
  const batch = await batchMs(sixPaths);
  if (round === 0) continue;  // warms the browser's caches
  oneByOne.push(sequential);
  together.push(batch);
}
// The text preview: 200 characters typed into #preview-text to their
// picture drawn (mivo-sheet --text in the preview's worker, the PNG
// decoded), from Konatu's files, and from the Noto Serif CJK collection's
// first face; medians of 10.
async function previewMs(file) {
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.module === 'ready', null, { timeout: 60000 });
  await page.setInputFiles('#font', file);
  await page.waitForFunction(() => document.body.dataset.state === 'done' &&
    performance.getEntriesByName('mivo: preview drawn').length > 0, null, { timeout: 120000 });
  const times = [];
  for (let i = 0; i < 11; i++) {
    const text = '日本語の文章をBTRONで表示する。'.repeat(12).slice(i, i + 200);
    times.push(await page.evaluate((value) => new Promise((resolve) => {
      const area = document.querySelector('#preview-text');
      const drawn = performance.getEntriesByName('mivo: preview drawn').length;
      const start = performance.now();
      area.value = value;
      area.dispatchEvent(new Event('input'));
      const wait = () => {
        if (performance.getEntriesByName('mivo: preview drawn').length > drawn) resolve(performance.now() - start);
        else requestAnimationFrame(wait);
      };
      wait();
    }), text));
  }
  return median(times.slice(1));
}
const previewKonatu = await previewMs(fontPath);
const previewNoto = fs.existsSync('/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc')
  ? await previewMs('/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc') : null;
const cores = await page.evaluate(() => navigator.hardwareConcurrency);
// The page under load, each in a fresh tab, asked every 250 ms for its heap
// (the tests' watch): the long listing's font converted, then its listing
// from the click to its end; and 30 fonts picked together.
async function underLoad(watch) {
  const tab = await openTab(browser);
  try {
    const { result: state, seen } = await watch(tab);
    if (state !== 'done' && state !== 'failed') throw new Error(`the page ended in ${state}`);
    return seen;
  } finally {
    await tab.context.close();
  }
}
const listing = await underLoad(async (tab) => {
  await tab.pick(longListingFont());
  return tab.watchListing();
});
const thirty = thirtyFonts();
const batch = await underLoad((tab) => tab.watchBatch(thirty));
await browser.close();
fs.rmSync(dir, { recursive: true, force: true });
const pageMs = median(pageTimes), pipelineMs = median(pipelineTimes);

const html = fs.readFileSync(path.join(web, 'mivo.html'));
const gzip = zlib.gzipSync(html, { level: 9 }).length;
const row = (what, a, b, limit) => {
  const ratio = b / a;
  console.log(`| ${what} | ${a.toFixed(2)} ms | ${b.toFixed(2)} ms | ${ratio.toFixed(2)} | ${limit} | ${ratio <= limit ? 'met' : 'MISSED'} |`);
};
console.log('| Konatu.ttf | native | browser edition | ratio | at most | |');
console.log('|---|---|---|---|---|---|');
row(`mivo, default mode (warm module, median of ${runs} pairs)`, conversion.native, conversion.module, 2);
row(`mivo-sheet, both files, 24 px (median of ${Math.max(5, Math.floor(runs / 4))} pairs)`, sheet.native, sheet.module, 2);
row(`Chromium: choosing the font to both sheets drawn, vs mivo-btron + mivo-sheet (median of ${pageTimes.length})`,
    pipelineMs, pageMs, 3);
row(`Chromium: ${sixPaths.length} single-face fonts picked together, vs one after another (median of ${together.length}; ` +
    `${Math.min(8, cores)} workers)`, median(oneByOne), median(together), 0.6);
const load = (what, measured, shown, limit, limitShown) => {
  console.log(`| ${what} | ${shown} | ${limitShown} | ${measured < limit ? 'met' : 'MISSED'} |`);
};
console.log('\n| The page under load | measured | target | |');
console.log('|---|---|---|---|');
load('13-million-line listing: slowest answer', listing.slowestMs, `${listing.slowestMs} ms`, 1001, 'at most 1000 ms');
load('13-million-line listing: page JS heap', listing.heap, mb(listing.heap), 1 << 30, 'under 1 GB');
load(`${thirty.length} fonts in one batch: slowest answer`, batch.slowestMs, `${batch.slowestMs} ms`, 1001, 'at most 1000 ms');
load(`${thirty.length} fonts in one batch: tab memory (largest renderer)`, batch.tab, mb(batch.tab), 2 * 1024 ** 3,
     'under 2 GB');
console.log(`Text preview, 200 characters typed to drawn: ${previewKonatu.toFixed(1)} ms from Konatu` +
            (previewNoto === null ? '' : `, ${previewNoto.toFixed(1)} ms from Noto Serif CJK Bold's first face`) +
            ` (at most 100 ms: ${Math.max(previewKonatu, previewNoto || 0) <= 100 ? 'met' : 'MISSED'})`);
console.log('\nThe page, stage by stage (ms after the file input\'s change, medians):');
for (const [label, times] of stageTimes) console.log(`${median(times).toFixed(1).padStart(8)}  ${label}`);
console.log(`mivo.html: ${html.length} bytes (${(html.length / 1048576).toFixed(2)} MiB; at most 3 MB: ` +
            `${html.length < 3e6 ? 'met' : 'MISSED'}), ${gzip} bytes gzipped`);
