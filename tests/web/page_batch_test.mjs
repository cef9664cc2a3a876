// The page for many fonts (browser.mjs): every face of every file in one
// batch, a row each, the one .zip, Cancel and replacement, the tab's
// memory; its texts in Japanese and English, on a desktop and on a phone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { messages } from '../../web/messages.js';
import { hungPageMs, inputFiles, launchBrowser, mb, nativePipeline, openTab, tally } from './browser.mjs';
import { bigCollectionPath, fontAt, longListingFont, root, runNative, sampleFont, samePixels, thirtyFonts, webDir }
  from './support.mjs';

const { unzipSync } = createRequire(path.join(root, 'web/package.json'))('fflate');

const ipag = fontAt('/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf');
const uming = fontAt('/usr/share/fonts/truetype/arphic/uming.ttc');
const junk = { name: 'notes.ttf', bytes: new TextEncoder().encode('not a font at all\n') };

let browser, desktop;

before(async () => {
  browser = await launchBrowser();
  desktop = await openTab(browser);
});

after(async () => {
  console.log(`# batch pages vs native: ${tally.runs} faces, ${tally.files} files compared, ${tally.mismatches} mismatches`);
  await browser?.close();
});

function screenshot(tab, name) {
  return tab.page.screenshot({ path: path.join(webDir, `${name}.png`) });
}

// The faces native mivo-btron makes of `font` in `mode`: [{ index, files }],
// its folder's files by path and mivo-sheet's pictures by name.
function nativeFaces(font, mode = 'jis') {
  if (font === uming) return [0, 1, 2, 3].map((index) => ({ index: String(index), files: nativePipeline(font, index, mode, true) }));
  return [{ index: '', files: nativePipeline(font, 0, mode, false) }];
}

// The folders of faces in the page's order, as the .zip holds them (a
// name met again gets " (2)", and so on), and their pictures in
// pictures/FOLDER/.
function zipExpected(faces) {
  const expected = {}, used = new Set();
  for (const files of faces) {
    const inFolder = Object.entries(files).filter(([name]) => name.includes('/'));
    const folder = inFolder[0][0].split('/')[0];
    let chosen = folder;
    for (let n = 2; used.has(chosen); n++) chosen = `${folder} (${n})`;
    used.add(chosen);
    for (const [name, bytes] of Object.entries(files)) {
      expected[name.includes('/') ? `${chosen}/${name.split('/')[1]}` : `pictures/${chosen}/${name}`] = bytes;
    }
  }
  return expected;
}

describe('many fonts at once', () => {
  const fonts = [sampleFont(), ipag, uming, junk].filter(Boolean);

  test('every face of every file has a row; choosing one shows its lines, files and sheets', async () => {
    const { page, pickMany, rows, chooseRow, assertSameFiles } = desktop;
    assert.equal(await page.$eval('input#font', (input) => input.multiple), true);
    assert.equal(await pickMany(fonts), 'done');
    const shown = await rows();
    const expected = fonts.flatMap((font) => (font === uming ? ['0', '1', '2', '3'] : ['']).map((index) => [font.name, index]));
    assert.deepEqual(shown.map((r) => [r.font, r.index]), expected);
    assert.deepEqual(shown.map((r) => r.state), shown.map((r) => (r.font === junk.name ? 'failed' : 'done')));
    const byName = (name, index = '') => shown.find((r) => r.font === name && r.index === index);
    assert.match(byName('sample.ttf').text, /mivo Sample.*Regular.*mivo-prep's copy.*\.zen: 275 of 6,879.*done/);
    if (ipag) assert.match(byName('ipag.ttf').text, /IPAGothic.*Regular.*mivo-prep's copy.*\.zen: [\d,]+ of 6,879/);
    assert.match(byName(junk.name).text, /# "notes\.ttf": not a font file This file is not a font, or it is damaged\./);
    // The first row is chosen at first.
    assert.equal(shown[0].selected, 'true');
    await screenshot(desktop, 'page-batch');

    for (const font of fonts.filter((f) => f !== junk)) {
      for (const face of nativeFaces(font)) {
        await chooseRow(font.name, face.index);
        await assertSameFiles(face.files);
        const base = Object.keys(face.files).find((n) => n.endsWith('.zen')).replace(/^.*\/|\.zen$/g, '');
        assert.deepEqual(await page.$$eval('#sheets img[data-file]', (all) => all.map((i) => i.dataset.file)),
                         [`${base}.zen`, `${base}.han`]);
        // The folder's three files for BTRON first, then the pictures.
        assert.deepEqual(await page.$$eval('#files ul', (lists) => lists.map((l) => [l.dataset.group,
          [...l.querySelectorAll('a[download]')].map((a) => a.download)])),
        [['btron', [`${base}.ttf`, `${base}.zen`, `${base}.han`]], ['pictures', [`${base}.zen.png`, `${base}.han.png`]]]);
      }
    }
    await chooseRow(junk.name, '');
    const log = await page.textContent('#log');
    assert.match(log, /^\$ mivo-btron notes\.ttf\n# "notes\.ttf": not a font file\n→ This file is not a font, or it is damaged\.$/m);
    assert.equal(await page.$$eval('#files a[download]', (all) => all.length), 0);
  });

  test('a drop of several files is a batch; a batch of no fonts has failed', async () => {
    const { page, settle, rows } = desktop;
    const state = await settle(() => page.evaluate(async (files) => {
      const transfer = new DataTransfer();
      for (const [name, bytes] of files) transfer.items.add(new File([new Uint8Array(bytes)], name, { type: 'font/ttf' }));
      document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, [[junk.name, [...junk.bytes]], ['sample.ttf', [...sampleFont().bytes]]]));
    assert.equal(state, 'done');
    assert.deepEqual((await rows()).map((r) => [r.font, r.state]), [[junk.name, 'failed'], ['sample.ttf', 'done']]);
    assert.equal(await desktop.pickMany([junk, { name: 'empty.otf', bytes: new Uint8Array(0) }]), 'failed');
    assert.deepEqual((await rows()).map((r) => r.state), ['failed', 'failed']);
    assert.equal(await page.isHidden('a#download-all'), true);
    assert.equal(await desktop.pickMany(fonts), 'done');
  });

  test('a#download-all is one .zip: each face\'s folder as native mivo-btron writes it, pictures apart, and a README', async () => {
    const { page, download } = desktop;
    await desktop.chooseRow('sample.ttf', '');
    const file = await download('a#download-all');
    assert.equal(file.name, 'mivo-fonts.zip');
    const members = unzipSync(new Uint8Array(fs.readFileSync(file.path)));
    const expected = zipExpected(fonts.filter((f) => f !== junk).flatMap((font) => nativeFaces(font).map((f) => f.files)));
    const readme = new TextDecoder('utf-8', { ignoreBOM: true }).decode(members['README.txt']);
    delete members['README.txt'];
    assert.deepEqual(Object.keys(members).sort(), Object.keys(expected).sort());
    // The README names every file that goes to BTRON, and none of the pictures.
    const lang = await page.evaluate(() => document.documentElement.lang);
    assert.ok(readme.startsWith(`\ufeff${messages[lang]['readme.title']}\r\n`), readme);
    for (const name of Object.keys(expected)) assert.equal(readme.includes(name), !name.startsWith('pictures/'), name);
    for (const [name, bytes] of Object.entries(expected)) {
      const same = Buffer.from(members[name]).equals(Buffer.from(bytes)) || (name.endsWith('.png') && samePixels(members[name], bytes));
      assert.ok(same, name);
    }
    assert.ok(await page.isVisible('a#download-all'));
  });

  test('fonts of one name, one picked twice, and names like options: a row and a folder each', async () => {
    const { page, settle, rows, chooseRow, download, assertSameFiles } = desktop;
    const sample = sampleFont();
    const other = ipag || fontAt('/usr/share/fonts/truetype/konatu/Konatu.ttf');
    // Two files named a.ttf from two folders, the first of them dropped
    // twice, and fonts whose names a program could take for options.
    const dropped = [['a.ttf', sample, 0], ['a.ttf', other, 1], ['a.ttf', sample, 0], ['-x.ttf', sample, 2],
                     ['--help', sample, 3], ['.ttf', sample, 4]].filter(([, font]) => font);
    const state = await settle(() => page.evaluate(async (files) => {
      const made = new Map();
      const transfer = new DataTransfer();
      for (const [name, bytes, id] of files) {
        if (!made.has(id)) made.set(id, new File([new Uint8Array(bytes)], name, { type: 'font/ttf' }));
        transfer.items.add(made.get(id));
      }
      document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, dropped.map(([name, font, id]) => [name, [...font.bytes], id])));
    assert.equal(state, 'done');
    const fontsShown = dropped.filter(([, , id], i) => dropped.findIndex(([, , other]) => other === id) === i);
    assert.deepEqual((await rows()).map((r) => [r.font, r.state]), fontsShown.map(([name]) => [name, 'done']));

    // Each face's files, in a folder of its own, though four are one font.
    const expected = zipExpected(fontsShown.map(([name, font]) => nativePipeline({ name, bytes: font.bytes }, 0, 'jis', false)));
    assert.equal(new Set(Object.keys(expected).map((name) => name.split('/')[0]).filter((f) => f !== 'pictures')).size,
                 fontsShown.length);
    const zip = await download('a#download-all');
    const members = unzipSync(new Uint8Array(fs.readFileSync(zip.path)));
    delete members['README.txt'];
    assert.deepEqual(Object.keys(members).sort(), Object.keys(expected).sort());
    for (const [name, bytes] of Object.entries(expected)) {
      assert.ok(Buffer.from(members[name]).equals(Buffer.from(bytes)) || (name.endsWith('.png') && samePixels(members[name], bytes)), name);
    }

    // A font named .ttf: its files, sheets and text preview are the programs'.
    await chooseRow('.ttf', '');
    await assertSameFiles(nativePipeline({ name: '.ttf', bytes: sample.bytes }, 0, 'jis', false));
    assert.deepEqual(await page.$$eval('#sheets img[data-file]', (all) => all.map((i) => i.dataset.file)),
                     ['mivoSample-Regular.zen', 'mivoSample-Regular.han']);
    await page.waitForFunction(() => !document.querySelector('#preview img').hidden &&
      document.querySelector('#preview img').alt.includes('.ttf'), null, { timeout: hungPageMs });
    await chooseRow('--help', '');
    assert.match(await page.textContent('#log'), /^\$ mivo-btron \.\/--help$/m);
    await page.waitForFunction(() => !document.querySelector('#preview img').hidden, null, { timeout: hungPageMs });
    await screenshot(desktop, 'page-odd-names');
  });

  test('Cancel stops the whole batch; fonts picked while a batch runs replace it', async () => {
    const { page, settle, rows, pickMany } = desktop;
    const big = fontAt(bigCollectionPath);
    const many = [big, uming, ipag, sampleFont()].filter(Boolean);
    const state = await settle(async () => {
      await page.setInputFiles('#font', inputFiles(many));
      await page.click('#cancel');
    });
    const afterCancel = await rows();
    assert.ok(afterCancel.every((r) => r.state !== 'busy'), JSON.stringify(afterCancel));
    assert.ok(afterCancel.some((r) => r.state === 'failed' && /# cancelled/.test(r.text)));
    assert.equal(state, afterCancel.some((r) => r.state === 'done') ? 'done' : 'failed');
    assert.equal(await page.isHidden('#progress'), true);

    // A new pick while the big collection converts: only its rows, then and later.
    const replaced = await settle(async () => {
      await page.setInputFiles('#font', inputFiles(many.slice(0, 2)));
      await page.waitForFunction(() => document.querySelectorAll('#results [data-face]').length > 0);
      await page.setInputFiles('#font', [{ name: 'sample.ttf', mimeType: 'font/ttf', buffer: Buffer.from(sampleFont().bytes) }]);
    });
    assert.equal(replaced, 'done');
    await page.waitForTimeout(3000);
    assert.deepEqual((await rows()).map((r) => [r.font, r.index, r.state]), [['sample.ttf', '', 'done']]);
    assert.match(await page.textContent('#log'), /^\$ mivo-btron sample\.ttf$/m);
    assert.equal(await pickMany([sampleFont(), junk]), 'done');
  });

  test('30 fonts in one batch keep the tab under 2 GB', async () => {
    const { watchBatch, rows } = desktop;
    const { result: state, seen } = await watchBatch(thirtyFonts());
    console.log(`# 30 fonts: tab ${mb(seen.tabBefore)} before, ${mb(seen.tab)} at most; page heap ${mb(seen.heap)}; ` +
                `slowest answer ${seen.slowestMs} ms`);
    assert.equal(state, 'done');
    const shown = await rows();
    assert.equal(shown.length, 30);
    assert.ok(shown.every((r) => r.state === 'done'));
    assert.ok(seen.tab < 2 * 1024 ** 3, `tab ${mb(seen.tab)}`);
    // A hung page only: how fast it answers is scripts/bench --web's to tell.
    assert.ok(seen.slowestMs < hungPageMs, `the page took ${seen.slowestMs} ms to answer`);
  });
});

// Every element with data-text shows its key's text in `lang`.
async function assertTexts(page, lang) {
  const shown = await page.$$eval('[data-text]', (all) => all.map((e) => [e.dataset.text, e.textContent]));
  assert.ok(shown.length > 10);
  for (const [key, value] of shown) assert.equal(value, messages[lang][key], key);
  assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
  assert.equal(await page.inputValue('select#lang'), lang);
  assert.equal(await page.title(), messages[lang]['page.title']);
  assert.equal(await page.textContent('#prep-options label'), ` ${messages[lang]['option.windows-forms']}`);
}

describe('Japanese and English', () => {
  test('the language follows the browser, switches at once, and is remembered', async () => {
    const tab = await openTab(browser, { viewport: { width: 1200, height: 900 }, locale: 'ja-JP' });
    const { page, pickMany, chooseRow } = tab;
    await assertTexts(page, 'ja');
    assert.equal(await pickMany([sampleFont(), junk]), 'done');
    const row = await page.textContent(`#results [data-font="${junk.name}"]`);
    assert.match(row, /# "notes\.ttf": フォントファイルではありません このファイルはフォントではないか、壊れています。/);
    assert.match(row, /失敗/);
    assert.match(await page.textContent('#results [data-font="sample.ttf"]'), /mivo-prep のコピー.*6,879 文字中 275.*完了/);
    await screenshot(tab, 'page-ja');
    await chooseRow(junk.name, '');
    assert.match(await page.textContent('#log'), /^# "notes\.ttf": フォントファイルではありません\n→ このファイルはフォントではないか、壊れています。$/m);

    await page.selectOption('select#lang', 'en');
    await assertTexts(page, 'en');
    assert.match(await page.textContent('#log'), /^→ This file is not a font, or it is damaged\.$/m);
    assert.match(await page.textContent(`#results [data-font="${junk.name}"]`), /failed/);
    await tab.load();
    await assertTexts(page, 'en');
    await page.selectOption('select#lang', 'ja');
    await tab.load();
    await assertTexts(page, 'ja');
    assert.deepEqual(tab.pageErrors, []);
    await tab.context.close();
  });

  test('at 1280 px in both languages: headed rows, counts whole, the programs\' lines and the captions in the language', async () => {
    for (const lang of ['ja', 'en']) {
      const tab = await openTab(browser, { viewport: { width: 1280, height: 900 }, locale: lang === 'ja' ? 'ja-JP' : 'en-US' });
      const { page, pickMany, chooseRow } = tab;
      const other = lang === 'ja' ? 'en' : 'ja';
      await pickMany([sampleFont(), ipag, uming].filter(Boolean));
      // A heading over each column, where the rows' cells begin.
      const columns = await page.evaluate(() => {
        const left = (all) => [...all].map((e) => Math.round(e.getBoundingClientRect().left));
        return { head: left(document.querySelectorAll('#results-head span')),
                 row: left(document.querySelectorAll('#results [data-face] > span:not(.trouble)')).slice(0, 6),
                 texts: [...document.querySelectorAll('#results-head span')].map((e) => e.textContent) };
      });
      assert.deepEqual(columns.texts, ['file', 'family', 'style', 'route', 'counts', 'state'].map((k) => messages[lang][`results.${k}`]));
      assert.deepEqual(columns.head, columns.row);
      // Each file's count on one line: lines break between files only.
      const broken = await page.$$eval('#results .count', (all) => all.filter((e) => e.getClientRects().length !== 1)
        .map((e) => e.textContent));
      assert.deepEqual(broken, []);
      assert.ok(await page.$$eval('#results .count', (all) => all.length) >= 2);
      // The programs' lines in the page's language, and the page's words beside them.
      await chooseRow(sampleFont().name, '');
      const log = await page.textContent('#log');
      assert.match(log, lang === 'ja' ? /グリフあり/ : /with a glyph/);
      const captions = await page.$$eval('#sheets figcaption', (all) => all.map((e) => e.textContent));
      const words = { ja: /^mivoSample-Regular\.(zen|han): JIS X 020[18]、[\d,]+ 文字、グリフあり [\d,]+、グリフなし [\d,]+$/,
                      en: /^mivoSample-Regular\.(zen|han): JIS X 020[18], [\d,]+ characters, [\d,]+ with a glyph, [\d,]+ without$/ };
      assert.equal(captions.length, 2);
      for (const caption of captions) assert.match(caption, words[lang]);
      // Another language: the captions follow at once; the lines printed stay as they were.
      await page.selectOption('select#lang', other);
      for (const caption of await page.$$eval('#sheets figcaption', (all) => all.map((e) => e.textContent))) {
        assert.match(caption, words[other]);
      }
      assert.equal(await page.textContent('#log'), log);
      await screenshot(tab, `page-rows-${lang}`);
      assert.deepEqual(tab.pageErrors, []);
      await tab.context.close();
    }
  });

  test('the texts the page writes as it goes, in both languages: progress, route, file groups, listing note, cancel', async () => {
    const long = longListingFont();
    for (const lang of ['ja', 'en']) {
      const tab = await openTab(browser, { viewport: { width: 1200, height: 900 }, locale: lang === 'ja' ? 'ja-JP' : 'en-US' });
      const { page, settle, pickMany, chooseRow } = tab;
      const say = (key, params = {}) => messages[lang][key].replace(/\{(\w+)\}/g, (_, name) => String(params[name]));
      await page.evaluate(() => {
        window.progressSeen = [];
        new MutationObserver(() => window.progressSeen.push(document.querySelector('#progress-text').textContent))
          .observe(document.querySelector('#progress-text'), { childList: true, characterData: true, subtree: true });
      });
      const fonts = [ipag, sampleFont(), long, junk].filter(Boolean);
      await pickMany(fonts);
      const progress = await page.evaluate(() => window.progressSeen);
      assert.ok(progress.includes(say('progress.batch', { done: 0, total: fonts.length })), progress.join(' | '));
      if (ipag) {
        await chooseRow('ipag.ttf', '');
        // A copy with no cell filled: no sentence on the fills.
        assert.equal(await page.textContent('#route'), '');
        assert.deepEqual(await page.$$eval('#files h3', (all) => all.map((h) => h.textContent)),
                         [say('files.btron'), say('files.pictures')]);
        assert.equal(await page.textContent('#files .note'), say('files.note'));
        assert.match(await page.textContent('#files li'), new RegExp(say('files.bytes', { size: '[\\d,]+' })));
      }
      await chooseRow('sample.ttf', '');
      assert.equal(await page.textContent('#route'), say('route.filled', { filled: 2 }));
      await chooseRow(long.name, '');
      // The listing's progress and note, then a cancelled one.
      assert.ok(await settle(() => page.click('button#listing')));
      const listed = await page.evaluate(() => window.progressSeen);
      assert.ok(listed.some((t) => t.startsWith(say('progress.listing', { lines: 'X', size: 'Y' }).split('X')[0])), listed.join(' | '));
      assert.equal(await page.textContent('#listing-note'), say('listing.note', { shown: await page.evaluate(() =>
        document.querySelector('#listing-text').textContent.split('\n').length - 1).then((n) => n.toLocaleString('en')),
        lines: '13,107,431', size: say('size.mb', { size: (287.5).toLocaleString(lang) }) }));
      await settle(async () => {
        await page.click('button#listing');
        await page.click('#cancel');
      });
      assert.equal(await page.textContent('#listing-note'), '# cancelled');
      await settle(async () => {
        await page.setInputFiles('#font', inputFiles([fontAt(bigCollectionPath) || ipag].filter(Boolean)));
        await page.click('#cancel');
      });
      assert.match(await page.textContent('#log'), new RegExp(`^# cancelled\n→ ${say('explain.cancelled').replace(/[.()]/g, '\\$&')}$`, 'm'));
      await screenshot(tab, `page-cancelled-${lang}`);
      assert.deepEqual(tab.pageErrors, []);
      await tab.context.close();
    }
  });

  for (const lang of ['ja', 'en']) {
    test(`a phone, 390 x 844, in ${lang === 'ja' ? 'Japanese' : 'English'}: nothing wider than the screen, fingers on the sheet`, async () => {
      const tab = await openTab(browser, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
                                           hasTouch: true, locale: lang === 'ja' ? 'ja-JP' : 'en-US' });
      const { page, pickMany } = tab;
      await assertTexts(page, lang);
      assert.equal(await pickMany([sampleFont(), ...(uming ? [uming] : []), junk]), 'done');
      await screenshot(tab, `page-phone-${lang}`);
      const widths = await page.evaluate(() => {
        const wide = [...document.querySelectorAll('body *')].filter((e) => {
          const box = e.getBoundingClientRect();
          return box.width > 0 && (box.right > 390.5 || box.left < -0.5) && !e.closest('.sheet-frame');
        }).map((e) => `${e.tagName}#${e.id}.${e.className}`);
        const log = document.querySelector('#log');
        return { page: document.documentElement.scrollWidth, wide, log: [log.scrollWidth, log.clientWidth],
                 wrap: getComputedStyle(log).whiteSpace };
      });
      assert.equal(widths.page, 390);
      assert.deepEqual(widths.wide, []);
      assert.equal(widths.wrap, 'pre-wrap');
      assert.ok(widths.log[0] <= widths.log[1], `the log is ${widths.log[0]} px wide in ${widths.log[1]}`);
      // The controls line up: one left edge for the picker, the mode and the options.
      const lefts = await page.$$eval('.pick, #mode, #prep-options label, #results [data-face]',
                                      (all) => all.map((e) => Math.round(e.getBoundingClientRect().left)));
      assert.ok(lefts.every((x) => x === lefts[0]), lefts.join(' '));

      // A tap on a cell names it.
      const image = page.locator('img[data-file="mivoSample-Regular.zen"]');
      await image.scrollIntoViewIfNeeded();
      const grid = await image.evaluate((i) => ({ x: Number(i.dataset.gridX), width: i.naturalWidth }));
      const box = await image.boundingBox();
      const scale = box.width / grid.width;
      // Column 0x30 of row 0x23 (full-width zero): grid from (72, 114), 32 px cells.
      await page.tap('img[data-file="mivoSample-Regular.zen"]', { position: { x: (72 + 15.5 * 32) * scale, y: (114 + 2.5 * 32) * scale } });
      assert.match(await page.textContent('#cell-info'),
                   lang === 'ja' ? /コード 2330 · U\+FF10 ０ · グリフ \d+/ : /code 2330 · U\+FF10 ０ · glyph \d+/);

      // Two fingers spread: the sheet grows about them; moved sideways, its row labels stay at the left edge.
      const before = box.width;
      await page.$eval('.sheet-frame:has(img[data-file="mivoSample-Regular.zen"])', (frame) => {
        const at = frame.getBoundingClientRect();
        const fire = (type, id, x) => frame.dispatchEvent(new PointerEvent(type, { pointerId: id, pointerType: 'touch',
          clientX: at.left + x, clientY: at.top + 60, bubbles: true, cancelable: true }));
        fire('pointerdown', 1, 100);
        fire('pointerdown', 2, 140);
        for (let x = 140; x <= 340; x += 20) fire('pointermove', 2, x);
        fire('pointerup', 2, 340);
        fire('pointerup', 1, 100);
      });
      const grown = (await image.boundingBox()).width;
      assert.ok(grown > before * 3, `${before} px, then ${grown} px`);
      // The zoom list shows the pinched scale, no longer "fit".
      const zoom = await page.$eval('#zoom', (z) => ({ value: z.value, shown: z.selectedOptions[0].textContent }));
      assert.notEqual(zoom.value, 'fit');
      assert.match(zoom.shown, /^\d+ %$/);
      await page.$eval('.sheet-frame:has(img[data-file="mivoSample-Regular.zen"])', (frame) => { frame.scrollLeft = 2000; });
      const labels = await page.$eval('.sheet-frame:has(img[data-file="mivoSample-Regular.zen"])', (frame) => {
        const strip = frame.querySelector('.row-labels').getBoundingClientRect();
        return { left: strip.left - frame.getBoundingClientRect().left, width: strip.width, scrolled: frame.scrollLeft };
      });
      assert.ok(labels.scrolled > 1000 && Math.abs(labels.left - 1) < 2 && labels.width > 20, JSON.stringify(labels));
      await screenshot(tab, `page-phone-sheet-${lang}`);
      assert.deepEqual(tab.pageErrors, []);
      await tab.context.close();
    });
  }

  test('#cell-info is in sight while the pointer is over a cell low in a sheet', async () => {
    const { page } = desktop;
    assert.equal(await desktop.pickMany([sampleFont()]), 'done');
    await page.selectOption('#zoom', 'fit');
    // The zen sheet's frame scrolled to its end, its bottom at the window's.
    const frame = page.locator('.sheet-frame:has(img[data-file="mivoSample-Regular.zen"])');
    await frame.evaluate((f) => {
      f.scrollTop = f.scrollHeight;
      window.scrollBy(0, f.getBoundingClientRect().bottom - window.innerHeight + 4);
    });
    const image = page.locator('img[data-file="mivoSample-Regular.zen"]');
    const box = await image.boundingBox();
    const scale = box.width / await image.evaluate((i) => i.naturalWidth);
    // Cell 0x742B, on the last line.
    await page.mouse.move(box.x + (72 + 10.5 * 32) * scale, box.y + (114 + 83.5 * 32) * scale);
    assert.match(await page.textContent('#cell-info'), /code 742B/);
    const info = await page.locator('#cell-info').boundingBox();
    assert.ok(info.y >= 0 && info.y + info.height <= 900, JSON.stringify(info));
    await screenshot(desktop, 'page-cell-info');
    await page.selectOption('#zoom', 'fit');
    assert.deepEqual(desktop.pageErrors, []);
    assert.deepEqual(desktop.requests.blocked, []);
  });
});

// The preview the native programs draw for `text` from the face's files:
// mivo-sheet FONT --text TEXT on the files of mivo-btron's folder.
function nativePreview(font, mode, text) {
  const files = nativePipeline(font, 0, mode, false);
  const given = Object.fromEntries(Object.entries(files).filter(([name]) => name.includes('/'))
    .map(([name, bytes]) => [name.split('/')[1], bytes]));
  const converted = Object.keys(given).find((name) => /\.(ttf|otf)$/.test(name));
  const run = runNative('mivo-sheet', [converted, '--text', text], given);
  const name = `${converted.replace(/\.[^.]*$/, '')}.text.png`;
  return { png: run.files[name], missing: Number(/, (\d+) missing, /.exec(run.stdout)[1]) };
}

async function previewShown(page) {
  return page.evaluate(async () => {
    const image = document.querySelector('#preview img');
    if (image.hidden || !image.src) return null;
    return { missing: document.querySelector('#preview').dataset.missing,
             png: [...new Uint8Array(await (await fetch(image.src)).arrayBuffer())] };
  });
}

// Types `text` into #preview-text and waits for its preview.
async function typePreview(page, text) {
  const before = await page.evaluate(() => performance.getEntriesByName('mivo: preview drawn').length);
  await page.fill('#preview-text', text);
  await page.waitForFunction((n) => performance.getEntriesByName('mivo: preview drawn').length > n &&
    !document.querySelector('#preview img').hidden, before);
  // The last text typed is the one drawn.
  await page.waitForTimeout(300);
}

describe('the text preview', () => {
  test('the sample line, then typed text, drawn with mivo-sheet --text\'s bytes; characters the files lack counted', async () => {
    const { page, pickMany, setMode } = desktop;
    await setMode('jis');
    await page.evaluate(() => localStorage.clear());
    await desktop.load();
    assert.equal(await pickMany([sampleFont()]), 'done');
    await page.waitForFunction(() => !document.querySelector('#preview img').hidden);
    const sample = await page.inputValue('textarea#preview-text');
    assert.equal(sample, messages.en['preview.sample']);
    const cases = [
      [sample, sampleFont(), 'jis'],
      ['BTRONで日本語 한\n０１２ ｱｲｳ', sampleFont(), 'jis'],
      ['', sampleFont(), 'jis'],
    ];
    for (const [text, font, mode] of cases) {
      if (text !== sample) await typePreview(page, text);
      const shown = await previewShown(page);
      const expected = nativePreview(font, mode, text);
      assert.ok(Buffer.from(shown.png).equals(Buffer.from(expected.png)), JSON.stringify(text));
      assert.equal(shown.missing, String(expected.missing), JSON.stringify(text));
    }
    await typePreview(page, 'BTRONで日本語 한');
    assert.equal(await page.getAttribute('#preview', 'data-missing'), '1');
    assert.match(await page.textContent('#preview-note'), /^1 of 11 characters cannot be drawn from these files/);
    await screenshot(desktop, 'page-preview');
  });

  test('a copy in another mode: IPA Gothic\'s folder in GB2312, ASCII in boxes', async () => {
    if (!ipag) return;
    const { page, pickMany, setMode } = desktop;
    await setMode('gb');
    assert.equal(await pickMany([ipag]), 'done');
    await page.waitForFunction(() => !document.querySelector('#preview img').hidden);
    const text = '中文 abc';
    await typePreview(page, text);
    const shown = await previewShown(page);
    const expected = nativePreview(ipag, 'gb', text);
    assert.ok(Buffer.from(shown.png).equals(Buffer.from(expected.png)));
    assert.equal(shown.missing, String(expected.missing));
    assert.ok(expected.missing >= 3);
    await setMode('jis');
  });

  test('in Japanese on a phone', async () => {
    const tab = await openTab(browser, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
                                         hasTouch: true, locale: 'ja-JP' });
    const { page, pickMany } = tab;
    assert.equal(await pickMany([sampleFont()]), 'done');
    await page.waitForFunction(() => !document.querySelector('#preview img').hidden);
    assert.equal(await page.inputValue('textarea#preview-text'), messages.ja['preview.sample']);
    await typePreview(page, 'BTRONで日本語 한');
    assert.match(await page.textContent('#preview-note'), /^11 文字のうち 1 文字はこのファイルでは表示できません/);
    const box = await page.locator('#preview img').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 390, JSON.stringify(box));
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390);
    await page.locator('#preview-section').scrollIntoViewIfNeeded();
    await screenshot(tab, 'page-phone-preview-ja');
    assert.deepEqual(tab.pageErrors, []);
    await tab.context.close();
  });
});
