// The page in Debian's chromium, from a file:// URL, with every request but
// the page's own load blocked and counted: each file it offers is the
// native pipeline's, drag and drop works, a damaged font leaves it usable,
// and the sheets are drawn.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { modeArguments } from '../../web/route.js';
import { bigCollectionPath, brokenFonts, fontAt, loadModule, root, runNative, sampleFont, samePixels, webDir }
  from './support.mjs';

// playwright-core is a tool of web/package.json, installed by scripts/web.
const { chromium } = createRequire(path.join(root, 'web/package.json'))('playwright-core');

const pageUrl = pathToFileURL(path.join(webDir, 'mivo.html')).href;
const ipagPath = '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf';
const umingPath = '/usr/share/fonts/truetype/arphic/uming.ttc';

let browser, context, page;
const requests = { own: 0, internal: [], blocked: [] };
const pageErrors = [];
const tally = { runs: 0, files: 0, mismatches: 0, pngBytesDiffer: 0 };

before(async () => {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  browser = await chromium.launch({
    executablePath,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-default-apps',
           '--disable-sync', '--disable-domain-reliability', '--disable-client-side-phishing-detection',
           '--no-first-run', '--no-pings', '--disable-features=Translate,OptimizationHints,MediaRouter'],
  });
  context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
  // Blocks and counts every request but the page's own load; blob: URLs
  // (the worker's source, the offered files) are the page's own memory.
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(pageUrl)) return route.continue();
    requests.blocked.push(url);
    return route.abort();
  });
  context.on('request', (request) => {
    const url = request.url();
    if (url.startsWith(pageUrl)) requests.own++;
    else if (url.startsWith('blob:')) requests.internal.push(url);
    else if (!requests.blocked.includes(url)) requests.blocked.push(url);
  });
  page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.goto(`${pageUrl}?progress-after=0`);
  await page.evaluate(() => {
    window.testStates = [];
    new MutationObserver(() => window.testStates.push(document.body.dataset.state))
      .observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
  });
});

after(async () => {
  console.log(`# page vs native: ${tally.runs} conversions, ${tally.files} files compared, ${tally.mismatches} ` +
              `mismatches, ${tally.pngBytesDiffer} pictures with equal pixels but other bytes; requests: page load ${requests.own}, blocked ${requests.blocked.length}, ` +
              `blob: ${requests.internal.length}`);
  await browser?.close();
});

// Does `action`, then waits for the run it starts to end; its final state.
async function settle(action) {
  const seen = await page.evaluate(() => window.testStates.length);
  await action();
  await page.waitForFunction((from) => {
    const states = window.testStates.slice(from);
    const busy = states.indexOf('busy');
    return busy >= 0 && states.slice(busy + 1).some((s) => s === 'done' || s === 'failed');
  }, seen, { timeout: 90000 });
  return page.evaluate(() => document.body.dataset.state);
}

function pick(font) {
  return settle(() => page.setInputFiles('#font', { name: font.name, mimeType: 'font/ttf', buffer: Buffer.from(font.bytes) }));
}

// Each offered file by name: its SHA-256, and its bytes for pictures.
function offeredFiles() {
  return page.evaluate(async () => {
    const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const files = {};
    for (const link of document.querySelectorAll('#files a[download]')) {
      const bytes = await (await fetch(link.href)).arrayBuffer();
      files[link.download] = { sha: hex(await crypto.subtle.digest('SHA-256', bytes)),
                               png: link.download.endsWith('.png') ? [...new Uint8Array(bytes)] : null };
    }
    return files;
  });
}

// The files the command-line pipeline writes for the same choice.
function nativePipeline(font, face, mode, collection, direct, options = []) {
  const files = {};
  let converted = font;
  if (!direct) {
    const prepArgs = [font.name, ...(collection ? ['-i', String(face)] : []), ...options];
    const prep = runNative('mivo-prep', prepArgs, { [font.name]: font.bytes });
    const [name, bytes] = Object.entries(prep.files)[0];
    files[name] = bytes;
    converted = { name, bytes };
  }
  const conversion = runNative('mivo', [converted.name, ...modeArguments[mode]], { [converted.name]: converted.bytes });
  Object.assign(files, conversion.files);
  const sheet = runNative('mivo-sheet', [converted.name], { [converted.name]: converted.bytes, ...conversion.files });
  Object.assign(files, sheet.files);
  return files;
}

async function assertSameFiles(expected) {
  const offered = await offeredFiles();
  tally.runs++;
  const problems = [];
  assert.deepEqual(Object.keys(offered).sort(), Object.keys(expected).sort());
  for (const [name, bytes] of Object.entries(expected)) {
    tally.files++;
    if (crypto.createHash('sha256').update(bytes).digest('hex') === offered[name].sha) continue;
    if (offered[name].png && samePixels(bytes, Uint8Array.from(offered[name].png))) tally.pngBytesDiffer++;
    else problems.push(name);
  }
  if (problems.length > 0) tally.mismatches++;
  assert.deepEqual(problems, []);
}

describe('conversions offer the native pipeline\'s files', () => {
  const cases = [
    { path: null, face: 0, collection: false, direct: true },
    { path: ipagPath, face: 0, collection: false, direct: false },
    { path: umingPath, face: 2, collection: true, direct: false },
  ];
  for (const c of cases) {
    const font = c.path ? fontAt(c.path) : sampleFont();
    if (!font) continue;
    test(`${font.name}${c.collection ? ` font ${c.face}` : ''}, every mode`, async () => {
      await page.selectOption('#mode', 'jis');
      assert.equal(await pick(font), 'done');
      if (c.collection) {
        const faces = await page.$$eval('select#face option', (options) => options.map((o) => o.value));
        assert.deepEqual(faces, faces.map((_, i) => String(i)));
        assert.equal(await settle(() => page.selectOption('#face', String(c.face))), 'done');
      } else {
        assert.equal(await page.$('select#face'), null);
      }
      const route = await page.textContent('#route');
      assert.equal(route === '', c.direct, route);
      for (const mode of ['jis', 'gb', 'ksc']) {
        if (mode !== 'jis') assert.equal(await settle(() => page.selectOption('#mode', mode)), 'done');
        await assertSameFiles(nativePipeline(font, c.face, mode, c.collection, c.direct));
        const sheets = await page.$$eval('#sheets img[data-file]', (all) => all.map((image) => image.dataset.file));
        const base = c.direct ? font.name.replace(/\.[^.]*$/, '') : (c.collection ? `uming-${c.face}-bt` : 'ipag-bt');
        assert.deepEqual(sheets, mode === 'jis' ? [`${base}.han`, `${base}.zen`] : [`${base}.zen`]);
      }
    });
  }
});

describe('the page itself', () => {
  test('a dropped font converts, its sheet shows ink and names a pointed cell', async () => {
    const sample = sampleFont();
    await page.selectOption('#mode', 'jis');
    const state = await settle(() => page.evaluate(async (bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], 'sample.ttf', { type: 'font/ttf' }));
      document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, [...sample.bytes]));
    assert.equal(state, 'done');
    assert.match(await page.textContent('#log'), /^\* sample\.zen: JIS X 0208, 6879 characters, 273 with a glyph/m);

    // Full-width digit zero, 0x2330: the sample font draws it.
    const zen = runNative('mivo', ['sample.ttf'], { 'sample.ttf': sample.bytes }).files['sample.zen'];
    const index = (0x23 - 0x21) * 94 + (0x30 - 0x21);
    assert.notEqual(zen[140 + 2 * index] | (zen[141 + 2 * index] << 8), 0xffff);
    const grid = /sample\.zen\.png: 94 x 84 cells of (\d+) px from \((\d+), (\d+)\)/.exec(await page.textContent('#log'));
    const [pitch, x0, y0] = grid.slice(1).map(Number);
    const cellInk = (column, line) => page.$eval('img[data-file="sample.zen"]', (image, box) => {
      const canvas = document.createElement('canvas');
      canvas.width = box.size - 4;
      canvas.height = box.size - 4;
      const context = canvas.getContext('2d');
      context.drawImage(image, -(box.x + 2), -(box.y + 2));
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let ink = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 3 * 100) ink++;
      return ink;
    }, { x: x0 + column * pitch, y: y0 + line * pitch, size: pitch });
    assert.ok(await cellInk(0x30 - 0x21, 0x23 - 0x21) > 10, 'the cell of 0x2330 has ink');
    assert.equal(await cellInk(0x7e - 0x21, 0x74 - 0x21), 0, 'the last cell, without a glyph, has none');

    await page.selectOption('#zoom', '1');
    const image = await page.$('img[data-file="sample.zen"]');
    await image.scrollIntoViewIfNeeded();
    const box = await image.boundingBox();
    const scale = box.width / (await image.evaluate((i) => i.naturalWidth));
    await page.mouse.move(box.x + (x0 + (0x30 - 0x21 + 0.5) * pitch) * scale, box.y + (y0 + 2.5 * pitch) * scale);
    assert.match(await page.textContent('#cell-info'), /code 2330 · U\+FF10 ０ · glyph \d+/);
    await page.screenshot({ path: path.join(webDir, 'page.png') });
    await page.selectOption('#zoom', 'fit');
  });

  test('the -d listing is mivo\'s', async () => {
    const sample = sampleFont();
    assert.equal(await pick(sample), 'done');
    assert.equal(await settle(() => page.click('button#listing')), 'done');
    const expected = runNative('mivo', ['sample.ttf', '-d'], { 'sample.ttf': sample.bytes }).stdout;
    assert.equal(await page.textContent('#listing-text'), expected);
  });

  test('the Windows forms box converts mivo-prep --windows-forms\'s copy, and unticked the font again', async () => {
    const konatu = fontAt('/usr/share/fonts/truetype/konatu/Konatu.ttf');
    if (!konatu) return;
    const sheetLine = /^\* Konatu(-bt)?\.zen: 2142 ‖ U\+2016 has no glyph; the font has its Windows form U\+2225 /m;
    const fillLine = /^\* mapped U\+2016 to the glyph of U\+2225 \(its Windows form\)$/m;
    await page.selectOption('#mode', 'jis');
    assert.equal(await page.isChecked('input#windows-forms'), false);
    assert.equal(await pick(konatu), 'done');
    assert.equal(await page.textContent('#route'), '');
    assert.match(await page.textContent('#log'), sheetLine);

    assert.equal(await settle(() => page.check('input#windows-forms')), 'done');
    assert.match(await page.textContent('#route'), /mivo-prep --windows-forms was asked for/);
    const log = await page.textContent('#log');
    assert.match(log, /^\$ mivo-prep Konatu\.ttf --windows-forms$/m);
    assert.match(log, fillLine);
    assert.doesNotMatch(log, sheetLine);
    await assertSameFiles(nativePipeline(konatu, 0, 'jis', false, false, ['--windows-forms']));
    assert.deepEqual(await page.$$eval('#sheets img[data-file]', (all) => all.map((image) => image.dataset.file)),
                     ['Konatu-bt.han', 'Konatu-bt.zen']);
    await page.screenshot({ path: path.join(webDir, 'page-windows-forms.png') });
    // The listing is the copy's, the font that was converted.
    assert.equal(await settle(() => page.click('button#listing')), 'done');
    const copy = runNative('mivo-prep', ['Konatu.ttf', '--windows-forms'], { 'Konatu.ttf': konatu.bytes }).files['Konatu-bt.ttf'];
    assert.equal(await page.textContent('#listing-text'),
                 runNative('mivo', ['Konatu-bt.ttf', '-d'], { 'Konatu-bt.ttf': copy }).stdout);

    assert.equal(await settle(() => page.uncheck('input#windows-forms')), 'done');
    assert.equal(await page.textContent('#route'), '');
    assert.match(await page.textContent('#log'), sheetLine);
    await assertSameFiles(nativePipeline(konatu, 0, 'jis', false, true));
  });

  test('refused files show the programs\' own line and leave the page usable', async () => {
    const mivo = await loadModule();
    for (const font of brokenFonts(mivo)) {
      assert.equal(await pick(font), 'failed', font.name);
      assert.match(await page.textContent('#log'), /^# /m, font.name);
      assert.equal(await page.$$eval('#sheets [data-file]', (all) => all.length), 0);
    }
    assert.equal(await pick(sampleFont()), 'done');
  });

  test('the 25 MB Noto Serif CJK collection, and a cancelled run', async () => {
    const big = fontAt(bigCollectionPath);
    if (!big) return;
    await page.selectOption('#mode', 'jis');
    // Progress shows at once here (progress-after=0): cancel the first run.
    const cancelled = await settle(async () => {
      await page.setInputFiles('#font', { name: big.name, mimeType: 'font/collection', buffer: Buffer.from(big.bytes) });
      await page.click('#cancel');
    });
    assert.equal(cancelled, 'failed');
    assert.match(await page.textContent('#log'), /^# cancelled$/m);
    assert.equal(await settle(() => page.selectOption('#mode', 'gb')), 'done');
    const members = Object.keys(runNative('mivo-prep', [big.name], { [big.name]: big.bytes }).files).length;
    assert.equal(await page.$$eval('select#face option', (o) => o.length), members);
    await assertSameFiles(nativePipeline(big, 0, 'gb', true, false));
  });

  test('the About section: mivo\'s license and the libraries\' notices, FreeType\'s credit among them', async () => {
    const built = (name) => fs.readFileSync(path.join(webDir, name), 'utf8').replace(/\n$/, '');
    assert.equal(await page.isVisible('#about #notices'), false);
    await page.click('#about summary');
    assert.equal(await page.isVisible('#about #notices'), true);
    const license = await page.textContent('#about #license');
    const notices = await page.textContent('#about #notices');
    assert.equal(license, built('LICENSE.txt'));
    assert.equal(notices, built('THIRD-PARTY-NOTICES.txt'));
    assert.match(license, /^Copyright \d{4} .+\n\nPermission is hereby granted, free of charge,/m);
    assert.match(notices, /^Portions of this software are copyright © \d{4} The FreeType Project \(www\.freetype\.org\)\. All rights reserved\.$/m);
    for (const heading of ['FreeType', 'libpng', 'zlib']) assert.match(notices, new RegExp(`^${heading} [0-9.]+\n=+$`, 'm'));
  });

  test('no request left the page, no script failed', () => {
    assert.deepEqual(requests.blocked, []);
    assert.deepEqual(pageErrors, []);
  });
});
