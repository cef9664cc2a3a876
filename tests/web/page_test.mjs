// The page in Debian's chromium (browser.mjs): each file it offers is
// native mivo-btron's or mivo-sheet's, drag and drop works, a damaged font leaves it usable,
// the sheets are drawn, and a listing of any length is mivo's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { hungPageMs, launchBrowser, mb, nativePipeline, openTab, tally } from './browser.mjs';
import { bigCollectionPath, brokenFonts, fileDigest, fontAt, loadModule, longListingFont, madeFont, nativeFace,
         nativeStdoutDigest, runNative, sampleFont, webDir } from './support.mjs';
import { text } from '../../web/messages.js';
import { parseFaceLine } from '../../web/route.js';

const escaped = (line) => line.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

const ipagPath = '/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf';
const umingPath = '/usr/share/fonts/truetype/arphic/uming.ttc';

let browser, tab, page, settle, watchListing, download, setMode, pick, rows, assertSameFiles;

before(async () => {
  browser = await launchBrowser();
  tab = await openTab(browser);
  ({ page, settle, watchListing, download, setMode, pick, rows, assertSameFiles } = tab);
});

after(async () => {
  const { requests } = tab;
  console.log(`# page vs native: ${tally.runs} conversions, ${tally.files} files compared, ${tally.mismatches} ` +
              `mismatches, ${tally.pngBytesDiffer} pictures with equal pixels but other bytes; requests: page load ${requests.own}, blocked ${requests.blocked.length}, ` +
              `blob: ${requests.internal.length}`);
  await browser?.close();
});

describe('conversions offer the native pipeline\'s files', () => {
  const cases = [
    { path: null, face: 0, collection: false },
    { path: ipagPath, face: 0, collection: false },
    { path: umingPath, face: 2, collection: true },
  ];
  for (const c of cases) {
    const font = c.path ? fontAt(c.path) : sampleFont();
    if (!font) continue;
    test(`${font.name}${c.collection ? ` font ${c.face}` : ''}, every mode`, async () => {
      await setMode('jis');
      assert.equal(await pick(font), 'done');
      const chooseFace = async () => {
        if (!c.collection) return;
        // Every face is converted; select#face shows the one chosen.
        await page.selectOption('#face', String(c.face));
        await page.waitForFunction((i) => document.querySelector('#results [aria-selected="true"]').dataset.index === i,
                                   String(c.face));
      };
      if (c.collection) {
        const faces = await page.$$eval('select#face option', (options) => options.map((o) => o.value));
        assert.deepEqual(faces, faces.map((_, i) => String(i)));
        assert.deepEqual((await rows()).map((r) => r.index), faces);
        await chooseFace();
      } else {
        assert.equal(await page.$('select#face'), null);
        assert.deepEqual((await rows()).map((r) => [r.font, r.index, r.state]), [[font.name, '', 'done']]);
      }
      for (const mode of ['jis', 'gb', 'ksc']) {
        if (mode !== 'jis') {
          assert.equal(await settle(() => page.selectOption('#mode', mode)), 'done');
          await chooseFace();
        }
        const native = nativeFace(font, c.face, mode, c.collection);
        await assertSameFiles(native.files);
        // The line and the sentence on the fills are the program's.
        const line = parseFaceLine(native.run.stdout.split('\n')[0]);
        assert.match(await page.textContent('#log'), new RegExp(`^${escaped(native.run.stdout.split('\n')[0])}$`, 'm'));
        const route = await page.textContent('#route');
        assert.equal(route, line.filled > 0 ? text('en', 'route.filled', { filled: line.filled }) : '');
        const sheets = await page.$$eval('#sheets img[data-file]', (all) => all.map((image) => image.dataset.file));
        const base = line.folder;
        assert.deepEqual(sheets, mode === 'jis' ? [`${base}.zen`, `${base}.han`] : [`${base}.zen`]);
      }
    });
  }
});

describe('the page itself', () => {
  test('a dropped font converts, its sheet shows ink and names a pointed cell', async () => {
    const sample = sampleFont();
    await setMode('jis');
    const state = await settle(() => page.evaluate(async (bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], 'sample.ttf', { type: 'font/ttf' }));
      document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, [...sample.bytes]));
    assert.equal(state, 'done');
    // The folder's files, under the face's name; the sheets are drawn from them.
    const native = nativeFace(sample, 0, 'jis', false);
    const { folder } = parseFaceLine(native.run.stdout.split('\n')[0]);
    assert.match(await page.textContent('#log'),
                 new RegExp(`^\\* ${escaped(folder)}\\.zen: JIS X 0208, 6879 characters, 275 with a glyph`, 'm'));

    // Full-width digit zero, 0x2330: the sample font draws it.
    const zen = native.files[`${folder}/${folder}.zen`];
    const index = (0x23 - 0x21) * 94 + (0x30 - 0x21);
    assert.notEqual(zen[140 + 2 * index] | (zen[141 + 2 * index] << 8), 0xffff);
    const grid = new RegExp(`${escaped(folder)}\\.zen\\.png: 94 x 84 cells of (\\d+) px from \\((\\d+), (\\d+)\\)`)
      .exec(await page.textContent('#log'));
    const [pitch, x0, y0] = grid.slice(1).map(Number);
    const sheet = `img[data-file="${folder}.zen"]`;
    const cellInk = (column, line) => page.$eval(sheet, (image, box) => {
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
    const image = await page.$(sheet);
    await image.scrollIntoViewIfNeeded();
    const box = await image.boundingBox();
    const scale = box.width / (await image.evaluate((i) => i.naturalWidth));
    await page.mouse.move(box.x + (x0 + (0x30 - 0x21 + 0.5) * pitch) * scale, box.y + (y0 + 2.5 * pitch) * scale);
    assert.match(await page.textContent('#cell-info'), /code 2330 · U\+FF10 ０ · glyph \d+/);
    await page.screenshot({ path: path.join(webDir, 'page.png') });
    await page.selectOption('#zoom', 'fit');
  });

  test('the -d listing is mivo\'s, of the folder\'s font file', async () => {
    const sample = sampleFont();
    assert.equal(await pick(sample), 'done');
    assert.equal(await settle(() => page.click('button#listing')), 'done');
    const native = nativeFace(sample, 0, 'jis', false);
    const [path, bytes] = Object.entries(native.files).find(([name]) => name.endsWith('.ttf'));
    const name = path.split('/').pop();
    assert.equal(await page.textContent('#listing-text'), runNative('mivo', [name, '-d'], { [name]: bytes }).stdout);
    assert.equal(await page.textContent('#listing-file'), `${name}.txt`);
  });

  test('a 13-million-line listing: the page answers, shows its start, offers all of it, and converts the next font', async () => {
    const long = longListingFont();
    const expected = nativeStdoutDigest('mivo', [long.name, '-d'], { [long.name]: long.bytes });
    // mivo-btron refuses it (it has no head table), but a single font is
    // still listed: the listing may tell why.
    const converted = await pick(long);
    assert.equal(converted, 'failed');
    assert.equal(await page.isDisabled('button#listing'), false);
    const { result: state, seen } = await watchListing();
    console.log(`# the long listing: slowest answer ${seen.slowestMs} ms, page heap ${mb(seen.heap)}, ` +
                `tab ${mb(seen.tabBefore)} before, ${mb(seen.tab)} at most`);
    assert.equal(state, converted);
    // A hung page only: how fast it answers is scripts/bench --web's to tell.
    assert.ok(seen.slowestMs < hungPageMs, `the page took ${seen.slowestMs} ms to answer`);
    assert.ok(seen.heap < 1 << 30, `page heap ${seen.heap}`);
    // The tab holds the workers' memory of earlier fonts too; the listing adds little.
    assert.ok(seen.tab - seen.tabBefore < 512 << 20, `tab ${seen.tabBefore} before, ${seen.tab} at most`);
    const shown = await page.textContent('#listing-text');
    assert.ok(shown.length > 10000 && expected.head.toString('latin1').startsWith(shown), 'the start of the listing');
    assert.match(await page.textContent('#listing-note'), /^The first [\d,]+ of 13,107,431 lines; the whole listing \(287\.5 MB\)/);
    const file = await download('#listing-file');
    assert.equal(file.name, 'long.ttf.txt');
    assert.deepEqual(fileDigest(file.path, 0).sha, expected.sha);
    assert.equal(await pick(sampleFont()), 'done');
  });

  test('a listing cancelled, and one replaced by a conversion, leave the conversion shown', async () => {
    const long = longListingFont();
    const converted = await pick(long);
    const log = await page.textContent('#log');
    assert.equal(await settle(async () => {
      await page.click('button#listing');
      await page.waitForFunction(() => /^listing: /.test(document.querySelector('#progress-text').textContent));
      await page.click('#cancel');
    }), converted);
    assert.equal(await page.textContent('#listing-note'), '# cancelled');
    assert.equal(await page.textContent('#log'), log);
    // A new conversion replaces a listing under way: no listing shows after it.
    assert.equal(await settle(async () => {
      await page.click('button#listing');
      await page.waitForFunction(() => /^listing: /.test(document.querySelector('#progress-text').textContent));
      await page.selectOption('#mode', 'gb');
    }), converted);
    await page.waitForTimeout(7000);
    assert.equal(await page.textContent('#listing-text'), '');
    assert.match(await page.textContent('#log'), /^\$ mivo-btron long\.ttf -gb$/m);
    assert.equal(await page.isDisabled('button#listing'), false);
    await setMode('jis');
    assert.equal(await pick(sampleFont()), 'done');
  });

  test('the listing file holds mivo\'s bytes: a Mac Roman name', async () => {
    const bytes = madeFont({ names: [{ id: 1, bytes: [0xa9, 0x20, 0x4d, 0x61, 0x64, 0x65] }],
                             segments: [{ start: 0x41, end: 0x43, delta: 1 }, { start: 0xffff, end: 0xffff, delta: 1 }] });
    const font = { name: 'mac.ttf', bytes };
    const converted = await pick(font);
    assert.equal(await settle(() => page.click('button#listing')), converted);
    const file = await download('#listing-file');
    assert.deepEqual(fs.readFileSync(file.path), Buffer.from(runNative('mivo', ['mac.ttf', '-d'], { 'mac.ttf': bytes }).stdoutBytes));
  });

  test('the Windows forms box is ticked, as mivo-btron fills by default; unticked it passes --no-windows-forms', async () => {
    const konatu = fontAt('/usr/share/fonts/truetype/konatu/Konatu.ttf');
    if (!konatu) return;
    const sheetLine = /^\* \S+\.zen: 2142 ‖ U\+2016 has no glyph; the font has its Windows form U\+2225 /m;
    await setMode('jis');
    assert.equal(await page.isChecked('input#windows-forms'), true);
    assert.equal(await pick(konatu), 'done');
    const filled = nativeFace(konatu, 0, 'jis', false);
    const line = parseFaceLine(filled.run.stdout.split('\n')[0]);
    assert.ok(line.copied && line.filled > 0, filled.run.stdout);
    assert.equal(await page.textContent('#route'), text('en', 'route.filled', { filled: line.filled }));
    const log = await page.textContent('#log');
    assert.match(log, /^\$ mivo-btron Konatu\.ttf$/m);
    assert.ok(log.includes(filled.run.stdout.split('\n')[0]), log);
    assert.doesNotMatch(log, sheetLine);
    await assertSameFiles(filled.files);
    assert.deepEqual(await page.$$eval('#sheets img[data-file]', (all) => all.map((image) => image.dataset.file)),
                     [`${line.folder}.zen`, `${line.folder}.han`]);
    await page.screenshot({ path: path.join(webDir, 'page-windows-forms.png') });
    // The listing is the folder's font file's.
    assert.equal(await settle(() => page.click('button#listing')), 'done');
    const copyName = `${line.folder}.ttf`;
    assert.equal(await page.textContent('#listing-text'),
                 runNative('mivo', [copyName, '-d'], { [copyName]: filled.files[`${line.folder}/${copyName}`] }).stdout);

    assert.equal(await settle(() => page.uncheck('input#windows-forms')), 'done');
    assert.equal(await page.textContent('#route'), '');
    assert.match(await page.textContent('#log'), /^\$ mivo-btron Konatu\.ttf --no-windows-forms$/m);
    assert.match(await page.textContent('#log'), sheetLine);
    await assertSameFiles(nativePipeline(konatu, 0, 'jis', false, ['--no-windows-forms']));
    assert.equal(await settle(() => page.check('input#windows-forms')), 'done');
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
    await setMode('jis');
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
    await assertSameFiles(nativePipeline(big, 0, 'gb', true));
  });

  test('a new mode while the first worker still compiles: the batch ends, and so do the preview and the listing', async () => {
    const fresh = await openTab(browser);
    try {
      const { page: tabPage } = fresh;
      // As the page has loaded, in one task, so that no worker's message
      // comes between: a pick, and a new mode once its batch has begun.
      await tabPage.addInitScript(({ base64 }) => {
        document.addEventListener('DOMContentLoaded', async () => {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          const transfer = new DataTransfer();
          transfer.items.add(new File([bytes], 'sample.ttf', { type: 'font/ttf' }));
          document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
          for (let i = 0; i < 20 && !document.querySelector('#results [data-face]'); i++) await Promise.resolve();
          window.moduleAtModeChange = document.body.dataset.module;
          document.querySelector('#mode').value = 'gb';
          document.querySelector('#mode').dispatchEvent(new Event('change'));
        });
      }, { base64: Buffer.from(sampleFont().bytes).toString('base64') });
      await fresh.load();
      await tabPage.waitForFunction(() => window.moduleAtModeChange !== undefined);
      assert.equal(await tabPage.evaluate(() => window.moduleAtModeChange), 'loading');
      await tabPage.waitForFunction(() => document.body.dataset.state === 'done', null, { timeout: hungPageMs });
      assert.deepEqual((await fresh.rows()).map((r) => [r.font, r.state]), [['sample.ttf', 'done']]);
      assert.match(await tabPage.textContent('#log'), /^\$ mivo-btron sample\.ttf -gb$/m);
      await tabPage.waitForFunction(() => !document.querySelector('#preview img').hidden, null, { timeout: hungPageMs });
      assert.equal(await fresh.settle(() => tabPage.click('button#listing')), 'done');
      assert.match(await tabPage.textContent('#listing-text'), /^\* "mivoSample-Regular\.ttf"/);
    } finally {
      await fresh.context.close();
    }
  });

  test('the About section: mivo\'s license and the notices of the libraries in the page, FreeType\'s credit among them', async () => {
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
    for (const heading of ['FreeType', 'libpng', 'zlib', 'fflate']) assert.match(notices, new RegExp(`^${heading} [0-9.]+\n=+$`, 'm'));
    // Emscripten's C library, compiled into the module, with its own words.
    const musl = fs.readFileSync('/usr/share/emscripten/system/lib/libc/musl/COPYRIGHT', 'utf8').trim();
    assert.ok(notices.includes(musl), 'the notices lack musl\'s COPYRIGHT');
  });

  test('no request left the page, no script failed', () => {
    assert.deepEqual(tab.requests.blocked, []);
    assert.deepEqual(tab.pageErrors, []);
  });
});
