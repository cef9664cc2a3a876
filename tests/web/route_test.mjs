// The page's logic under Node, with the module: the faces of a font, the
// files offered (native mivo-btron's folder and mivo-sheet's pictures), the
// .zip, and what a sheet's cell holds.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { baseName, cellAt, commandLine, convertFace, convertFont, drawText, groupFiles, layoutOf, modeArguments, parseCounts,
         parseFaceLine, parseFaces, parseGrids, routeOptions } from '../../web/route.js';
import { explanationOf, languages, messages, pickLanguage, text } from '../../web/messages.js';
import { englishLine } from '../../web/program_lines.js';
import { memberPart, zipMembers, zipReadme } from '../../web/zip.js';
import { makeZip } from '../../web/zip_writer.js';
import { brokenFonts, differences, fontAt, loadModule, nativeFace, root, runNative, sampleFont } from './support.mjs';

let mivo;
before(async () => {
  mivo = await loadModule();
});

describe('faces', () => {
  test('as mivo-prep -l lists them', () => {
    const uming = fontAt('/usr/share/fonts/truetype/arphic/uming.ttc') || sampleFont();
    const listing = mivo.run('mivo-prep', [uming.name, '-l'], { [uming.name]: uming.bytes }).stdout;
    const fonts = parseFaces(listing);
    assert.ok(fonts.faces.length >= 1);
    fonts.faces.forEach((face, i) => assert.equal(face.index, i));
    assert.ok(fonts.faces.every((face) => face.family !== '' && face.style !== ''));
    assert.equal(fonts.collection, uming.name.endsWith('.ttc'));
    assert.ok(fonts.faces.every((face) => face.cff === false));
  });

  test('a CFF face: the listing tells its outlines, and the row tells those of the copy in its folder', () => {
    const noto = fontAt('/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc');
    if (!noto) return;
    const fonts = parseFaces(mivo.run('mivo-prep', [noto.name, '-l'], { [noto.name]: noto.bytes }).stdout);
    assert.ok(fonts.collection && fonts.faces.length > 1 && fonts.faces.every((face) => face.cff));
    const result = convertFace(mivo.run, noto, fonts, 1, 'ksc');
    assert.equal(result.state, 'done');
    assert.equal(result.route.copied, true);
    assert.deepEqual(sameFiles(nativeFace(noto, 1, 'ksc', true).files, offeredByPath(result)), []);
    const copy = result.offered.find((f) => f.path && f.name === result.converted);
    const listing = mivo.run('mivo-prep', [copy.name, '-l'], { [copy.name]: copy.bytes }).stdout;
    assert.equal(result.route.truetype, /^outlines\t+: TrueType/m.test(listing), listing);
  });

  test('mivo-btron\'s line: the folder, the route, the fills and the count', () => {
    const cases = [
      ['* "a.ttf": folder "A-Regular" holds A-Regular.ttf, A-Regular.zen and A-Regular.han (the font as it stands); ' +
       '6879 of the 6879 characters of JIS X 0208 have a glyph',
       { folder: 'A-Regular', copied: false, filled: 0, glyphs: 6879, characters: 6879, set: 'JIS X 0208' }],
      ['* "b c.ttc", font 2: folder "./B (2)" holds B (2).ttf and B (2).zen (mivo-prep\'s copy, 1 character drawn ' +
       'with the glyph of its Windows form); 7 of the 7445 characters of GB 2312 have a glyph, not 〜 U+301C',
       { folder: 'B (2)', copied: true, filled: 1, glyphs: 7, characters: 7445, set: 'GB 2312' }],
      ['* "x.ttf": folder "X" holds X.ttf and X.zen (mivo-prep\'s copy); 1 of the 8224 characters of KS C 5601 have a glyph',
       { folder: 'X', copied: true, filled: 0, glyphs: 1, characters: 8224, set: 'KS C 5601' }],
      ['* "n.otf": folder "N" holds N.ttf, N.zen and N.han (mivo-prep\'s copy with TrueType outlines, 2 characters ' +
       'drawn with the glyph of their Windows forms); 6879 of the 6879 characters of JIS X 0208 have a glyph',
       { folder: 'N', copied: true, filled: 2, glyphs: 6879, characters: 6879, set: 'JIS X 0208' }],
      ['# "x.ttf": not a font file', null],
      ["* copy each folder's files to the BTRON system together; its manual tells where they go", null],
    ];
    for (const [line, expected] of cases) assert.deepEqual(parseFaceLine(line), expected, line);
  });
});

// The face's files as the page offers them: its folder's by path, its
// pictures by name.
const offeredByPath = (result) => Object.fromEntries(result.offered.map((f) => [f.path || f.name, f.bytes]));
const sameFiles = (expected, actual) => differences({ status: 0, stdout: '', stderr: '', files: expected },
                                                    { status: 0, stdout: '', stderr: '', files: actual });

describe('convertFont offers mivo-btron\'s folder, byte for byte', () => {
  const cases = [
    [null, 0],
    ['/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf', 0],
    ['/usr/share/fonts/truetype/konatu/Konatu.ttf', 0],
    ['/usr/share/fonts/truetype/arphic/uming.ttc', 1],
  ];
  for (const [file, face] of cases) {
    const font = file ? fontAt(file) : sampleFont();
    if (!font) continue;
    const collection = font.name.endsWith('.ttc');
    for (const mode of Object.keys(modeArguments)) {
      for (const flags of [[], ['--no-windows-forms']]) {
        test(`${font.name} font ${face}, ${mode}${flags.length ? ', without the fills' : ''}`, () => {
          const result = convertFont(mivo.run, font, face, mode, { routeOptions: flags });
          const expected = nativeFace(font, face, mode, collection, flags);
          assert.equal(result.state, 'done');
          const routed = result.runs.find((run) => run.program === 'mivo-btron');
          assert.equal(routed.stdout, expected.run.stdout);
          assert.deepEqual(sameFiles(expected.files, offeredByPath(result)), []);
          // The folder first, in its order, then the pictures.
          const folder = result.offered.filter((f) => f.path);
          assert.deepEqual(folder.map((f) => f.name.replace(/^.*\./, '.')), mode === 'jis' ? ['.ttf', '.zen', '.han'] : ['.ttf', '.zen']);
          assert.ok(folder.every((f) => f.path === `${result.route.folder}/${f.name}`));
          assert.equal(result.converted, folder[0].name);
          assert.equal(result.sheets.length, mode === 'jis' ? 2 : 1);
          for (const sheet of result.sheets) assert.ok(sheet.grid && sheet.png, sheet.file);
        });
      }
    }
  }

  test('the page\'s options are mivo-btron\'s, and its boxes start as its defaults', () => {
    assert.deepEqual(routeOptions.map((option) => option.offFlag), ['--no-windows-forms']);
    const sample = sampleFont();
    const filled = convertFont(mivo.run, sample, 0, 'jis');
    const kept = convertFont(mivo.run, sample, 0, 'jis', { routeOptions: ['--no-windows-forms'] });
    assert.deepEqual(filled.runs[1].args, ['sample.ttf']);
    assert.deepEqual(kept.runs[1].args, ['sample.ttf', '--no-windows-forms']);
    // The sample font draws 〜 only under its Windows form: the fills are what tell the two apart.
    assert.ok(filled.route.filled > 0 && filled.route.copied);
    assert.equal(kept.route.filled, 0);
    assert.equal(filled.route.glyphs, kept.route.glyphs + filled.route.filled);
  });

  test('refused files fail with the programs\' own line', () => {
    for (const font of brokenFonts(mivo)) {
      const result = convertFont(mivo.run, font, 0, 'jis');
      assert.equal(result.state, 'failed', font.name);
      assert.ok(result.runs.slice(1).some((run) => /^# /m.test(run.stdout)), font.name);
      assert.deepEqual(result.sheets, []);
      assert.deepEqual(result.offered, [], font.name);
    }
  });
});

describe('cells', () => {
  test('codes, EUC codes and glyphs of sheet positions', () => {
    const sample = sampleFont();
    const jis = mivo.run('mivo', [sample.name], { [sample.name]: sample.bytes }).files;
    const gb = mivo.run('mivo', [sample.name, '-gb'], { [sample.name]: sample.bytes }).files['sample.zen'];
    const ksc = mivo.run('mivo', [sample.name, '-ksc'], { [sample.name]: sample.bytes }).files['sample.zen'];
    const glyphAt = (bytes, index) => bytes[140 + 2 * index] | (bytes[141 + 2 * index] << 8);
    const cases = [
      [jis['sample.zen'], 0, 0, 0x2121, null, 0],
      [jis['sample.zen'], 15, 2, 0x2330, null, 2 * 94 + 15],
      [jis['sample.zen'], 93, 83, 0x747e, null, 7895],
      [jis['sample.han'], 89, 4, 0x257a, null, 449],
      [gb, 0, 0, 0x2180, 0xa1a1, 0],
      [gb, 93, 1, 0x22bd, 0xa2fe, 187],
      [ksc, 32, 1, 0xb880, 0xa2c1, 126],
    ];
    const layouts = mivo.layouts();
    const cell = (bytes, column, line) => cellAt(layouts[layoutOf(layouts, bytes)], bytes, column, line);
    for (const [bytes, column, line, code, euc, index] of cases) {
      assert.deepEqual(cell(bytes, column, line), { code, euc, index, glyph: glyphAt(bytes, index) }, `${column},${line}`);
    }
    assert.equal(cell(jis['sample.zen'], 94, 0), null);
    assert.equal(cell(jis['sample.han'], 90, 0), null);
    assert.equal(cell(jis['sample.zen'], 0, 84), null);
    assert.equal(cell(gb, 0, 87), null);
    assert.equal(layoutOf(layouts, jis['sample.zen'].subarray(1)), -1);
  });

  test('the layouts are the module\'s: each BTRON file mivo writes has one, and the page copies none', () => {
    const sample = sampleFont();
    const layouts = mivo.layouts();
    const written = Object.keys(modeArguments).flatMap((mode) => Object.entries(
      mivo.run('mivo', [sample.name, ...modeArguments[mode]], { [sample.name]: sample.bytes }).files));
    assert.deepEqual(written.map(([, bytes]) => layoutOf(layouts, bytes)).sort(), [0, 1, 2, 3]);
    assert.deepEqual(layouts.map((l) => [l.size, l.cells, l.lines, l.cellsPerLine, l.euc]),
                     [[15932, 7896, 84, 94, false], [1040, 450, 5, 90, false], [16520, 8190, 87, 94, true],
                      [17780, 8820, 93, 94, true]]);
    for (const name of fs.readdirSync(path.join(root, 'web')).filter((n) => n.endsWith('.js'))) {
      const text = fs.readFileSync(path.join(root, 'web', name), 'utf8');
      assert.doesNotMatch(text, /\b(15932|1040|16520|17780)\b/, `web/${name} copies a file size`);
    }
  });

  test('grids as mivo-sheet prints them, by the file each shows', () => {
    const grid = { columns: 94, lines: 84, pitch: 32, x: 72, y: 114, width: 3097, height: 2819 };
    const count = (name) => `* ${name}: JIS X 0208, 6879 characters, 273 with a glyph, 6606 without\n`;
    const gridLine = (name) => `* ${name}: 94 x 84 cells of 32 px from (72, 114), 3097 x 2819 px\n`;
    assert.deepEqual(parseGrids(`${count('a.zen')}${gridLine('a.zen.png')}* other\n`),
                     { 'a.zen': { picture: 'a.zen.png', ...grid } });
    // The picture is named as printed, whatever its name; ./ given for a
    // name with a leading '-' is not the folder's.
    assert.deepEqual(parseGrids(`${count('./-x.zen')}${gridLine('./-x.zen.png')}${count('b.han')}`),
                     { '-x.zen': { picture: '-x.zen.png', ...grid } });
    assert.deepEqual(parseGrids(gridLine('a.zen.png')), {});
  });
});

describe('the page\'s texts', () => {
  test('every key in both languages, each text its own', () => {
    assert.deepEqual(Object.keys(messages.ja).sort(), Object.keys(messages.en).sort());
    for (const key of Object.keys(messages.en)) {
      assert.ok(messages.en[key] && messages.ja[key], key);
      // The same placeholders in both.
      const names = (t) => (t.match(/\{\w+\}/g) || []).sort();
      assert.deepEqual(names(messages.ja[key]), names(messages.en[key]), key);
    }
    // Japanese texts are Japanese: each holds kana or kanji, but for names of sets and sizes, and punctuation.
    const sameInBoth = ['size.mb', 'counts.file', 'cell.euc', 'cell.info', 'counts.separator'];
    for (const key of Object.keys(messages.ja).filter((k) => !sameInBoth.includes(k))) {
      assert.match(messages.ja[key], /[\u3040-\u30ff\u4e00-\u9fff]/, key);
    }
    assert.equal(text('ja', 'progress.batch', { done: 2, total: 5 }), '5 個のフォントのうち 2 個が終了');
  });

  test('the language follows the browser, unless one was chosen', () => {
    const cases = [
      [['ja-JP', 'en'], null, 'ja'], [['ja'], null, 'ja'], [['en-US', 'ja'], null, 'en'], [[], null, 'en'],
      [undefined, null, 'en'], [['jam'], null, 'en'], [['ja'], 'en', 'en'], [['en'], 'ja', 'ja'], [['en'], 'fr', 'en'],
    ];
    for (const [browser, saved, lang] of cases) assert.equal(pickLanguage(browser, saved), lang, `${browser} ${saved}`);
  });

  test('the programs\' refusals and failures have an explanation', () => {
    const module = mivo;
    const lines = new Set();
    for (const font of brokenFonts(module)) {
      for (const run of convertFont(module.run, font, 0, 'jis').runs.slice(1)) {
        for (const line of run.stdout.split('\n')) if (line.startsWith('# ')) lines.add(line);
      }
    }
    lines.add('# cancelled');
    lines.add('# "sample.ttf": not a font that FreeType opens');
    assert.ok(lines.has('# "sample.han": not a font file'), [...lines].join(' | '));
    assert.ok(lines.has('# "symbol.ttf": no Unicode cmap subtable'), [...lines].join(' | '));
    // mivo-btron's name of a face is not its reason.
    assert.equal(explanationOf('# "a.ttc", font 3: not a font file'), 'explain.not-a-font');
    assert.equal(explanationOf('# "not a font file": symbol'), null);
    for (const line of lines) assert.ok(explanationOf(line), line);
    assert.equal(text('ja', explanationOf('# cannot read TrueType header')), 'このファイルはフォントではないか、壊れています。');
    assert.equal(text('en', explanationOf('# not a font file')), 'This file is not a font, or it is damaged.');
    assert.equal(explanationOf('* sample.zen: JIS X 0208'), null);
  });

  test('the programs\' lines in Japanese: the same explanations, read back as the English lines', () => {
    const jaRun = (program, args, files, options = {}) => mivo.run(program, args, files, { ...options, language: 'ja' });
    for (const font of brokenFonts(mivo)) {
      const en = convertFont(mivo.run, font, 0, 'jis').runs, ja = convertFont(jaRun, font, 0, 'jis').runs;
      assert.equal(ja.length, en.length, font.name);
      for (const [i, run] of ja.entries()) {
        const enLines = en[i].stdout.split('\n'), jaLines = run.stdout.split('\n');
        for (const [j, line] of jaLines.entries()) {
          assert.equal(explanationOf(line), explanationOf(enLines[j]), `${font.name}: ${line}`);
          assert.equal(englishLine(line), enLines[j], font.name);
        }
      }
    }
    // The face's line read back: the same folder, files and route as in English.
    const sample = sampleFont();
    const [enFace, jaFace] = [mivo.run, jaRun].map((run) => convertFont(run, sample, 0, 'jis'));
    assert.notEqual(jaFace.runs[1].stdout, enFace.runs[1].stdout);
    assert.equal(jaFace.state, 'done');
    assert.deepEqual(jaFace.route, enFace.route);
    assert.deepEqual(jaFace.offered.map((f) => f.path || f.name), enFace.offered.map((f) => f.path || f.name));
    const cases = [
      ['# "a.ttf": ファイルを開けません（読み込み）: No such file or directory',
       '# "a.ttf": file open error(read): No such file or directory'],
      ['# フォント 9 はありません: このファイルにあるのは 4 個です', '# no font 9: the file holds 4'],
      ['* レコード (0,3) format 4 を削除しました: (3,1) のサブテーブルがあれば足ります',
       '* dropped record (0,3) format 4: the (3,1) subtable serves'],
      ['* "フォント.ttc" を書きました', '* wrote "フォント.ttc"'],
      ['* "名前に を書きました がある.ttf" を書きました', '* wrote "名前に を書きました がある.ttf"'],
      ['* 4 個のフォントのコレクション', '* a collection of 4 fonts'],
      ['* cmap format 4', '* cmap format 4'],
      ['family\t\t: ＭＳ 明朝', 'family\t\t: ＭＳ 明朝'],
      ['', ''],
    ];
    for (const [line, english] of cases) assert.equal(englishLine(line), english, line);
  });
});

describe('files as they go, and the .zip', () => {
  test('a face\'s files: its folder\'s as it holds them, then pictures, then anything else', () => {
    const names = (list) => list.map((f) => f.name);
    const file = (path) => ({ name: path.split('/').pop(), ...(path.includes('/') ? { path } : {}) });
    const groups = groupFiles(['A/A.ttf', 'A/A.zen', 'A/A.han', 'A.zen.png', 'A.han.png', 'stray.ttf'].map(file));
    assert.deepEqual(names(groups.btron), ['A.ttf', 'A.zen', 'A.han']);
    assert.deepEqual(names(groups.pictures), ['A.zen.png', 'A.han.png']);
    assert.deepEqual(names(groups.other), ['stray.ttf']);
  });

  test('a folder per face as mivo-btron named it, the pictures apart; one name met twice gets " (2)"', () => {
    const face = (name, exts, pictures = []) => ({ btron: exts.map((ext) => ({ path: `${name}/${name}${ext}` })),
                                                   pictures: pictures.map((ext) => ({ name: `${name}${ext}` })) });
    const members = zipMembers([face('A-Regular', ['.ttf', '.zen', '.han'], ['.zen.png']), face('B-Bold', ['.ttf', '.zen']),
                                face('x', []), face('A-Regular', ['.ttf', '.zen', '.han'], ['.zen.png', '.han.png']),
                                face('A-Regular', ['.ttf']), face('pictures', ['.ttf']), face('README.txt', ['.zen'])]);
    assert.deepEqual(members.map((m) => [m.path, m.btron]),
                     [['A-Regular/A-Regular.ttf', 0], ['A-Regular/A-Regular.zen', 0], ['A-Regular/A-Regular.han', 0],
                      ['pictures/A-Regular/A-Regular.zen.png', null],
                      ['B-Bold/B-Bold.ttf', 1], ['B-Bold/B-Bold.zen', 1],
                      ['A-Regular (2)/A-Regular.ttf', 3], ['A-Regular (2)/A-Regular.zen', 3], ['A-Regular (2)/A-Regular.han', 3],
                      ['pictures/A-Regular (2)/A-Regular.zen.png', null], ['pictures/A-Regular (2)/A-Regular.han.png', null],
                      ['A-Regular (3)/A-Regular.ttf', 4], ['pictures (2)/pictures.ttf', 5], ['README.txt (2)/README.txt.zen', 6]]);
    // README.txt in each language: the BTRON files by face, the pictures named by their folder only.
    for (const lang of languages) {
      const readme = zipReadme(members, (key, params) => text(lang, key, params));
      assert.ok(readme.startsWith(`\ufeff${text(lang, 'readme.title')}\r\n`), lang);
      assert.ok(readme.includes('\r\n    A-Regular/A-Regular.ttf    A-Regular/A-Regular.zen    A-Regular/A-Regular.han\r\n' +
                                '    B-Bold/B-Bold.ttf    B-Bold/B-Bold.zen\r\n'), readme);
      assert.ok(!readme.includes('.png'), readme);
      assert.ok(!/[^\r]\n/.test(readme), 'CR LF only');
      assert.ok(readme.includes(text(lang, 'readme.pictures', { folder: 'pictures' })), lang);
    }
  });

  test('every member is one folder and one file name that no extractor takes for another path', () => {
    const hostile = ['...ttf', '..', '.', '..\\..\\x.ttf', 'C:x.ttf', 'a\nb.ttf', 'a\u0085b.ttf',
                     'a\u007fb.ttf', '.ttf', '-x.ttf', '--help', 'ok.ttf'];
    const members = zipMembers(hostile.map((name) => ({
      btron: [{ path: `${name}/${name}` }, { path: `${name}/${name}.zen` }], pictures: [{ name: `${name}.zen.png` }] })));
    const paths = members.map((m) => m.path);
    assert.equal(new Set(paths).size, paths.length, 'no two members alike');
    for (const path of paths) {
      // A face's folder and a file of it; a picture under pictures/ and its face's folder.
      const parts = path.split('/');
      if (parts[0] === 'pictures') parts.shift();
      assert.equal(parts.length, 2, path);
      for (const part of parts) {
        assert.ok(part !== '' && !/^\.*$/.test(part), path);
        assert.doesNotMatch(part, /[\\:\u0000-\u001f\u007f-\u009f]/, path);
      }
    }
    // Names that are safe stay as the programs wrote them.
    for (const name of ['ok.ttf', '.ttf', '-x.ttf', '--help', 'a b (2).zen.png', '明朝.zen']) {
      assert.equal(memberPart(name), name);
    }
    assert.deepEqual(['...ttf', '..', '', 'a\\b:c'].map(memberPart), ['...ttf', '__', '_', 'a_b_c']);
    // Each face's files still go into a folder of its own, and its pictures into one of pictures/.
    const folders = members.map((m) => m.path.split('/')[0]);
    assert.equal(new Set(folders.filter((f) => f !== 'pictures')).size, hostile.length);
    assert.equal(members.filter((m) => m.btron === null).every((m) => m.path.startsWith('pictures/')), true);
  });

  test('the .zip holds each member\'s bytes', async () => {
    const { unzipSync } = createRequire(path.join(root, 'web/package.json'))('fflate');
    const sample = sampleFont();
    const result = convertFont(mivo.run, sample, 0, 'jis');
    const members = zipMembers([groupFiles(result.offered)]);
    const folder = result.route.folder;
    assert.deepEqual(members.map((m) => m.path), [...result.offered.filter((f) => f.path).map((f) => f.path),
                                                   `pictures/${folder}/${folder}.zen.png`, `pictures/${folder}/${folder}.han.png`]);
    const unpacked = unzipSync(makeZip(members));
    assert.deepEqual(Object.keys(unpacked), members.map((m) => m.path));
    for (const m of members) assert.ok(Buffer.from(unpacked[m.path]).equals(Buffer.from(m.bytes)), m.path);
  });
});

describe('counts', () => {
  test('as mivo-sheet prints them', () => {
    assert.deepEqual(parseCounts('* a.zen: JIS X 0208, 6879 characters, 273 with a glyph, 6606 without\n* a.zen.png: x\n' +
                                 '* ./-a.han: JIS X 0201, 158 characters, 95 with a glyph, 63 without\n'),
                     [{ file: 'a.zen', set: 'JIS X 0208', characters: 6879, glyphs: 273 },
                      { file: '-a.han', set: 'JIS X 0201', characters: 158, glyphs: 95 }]);
  });
});

describe('names the programs give', () => {
  test('the log\'s command lines run, pasted into sh, the program on those very words', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mivo-log-'));
    try {
      // A mivo that writes the words it was given, each ended by a NUL.
      fs.writeFileSync(path.join(dir, 'mivo'), '#!/bin/sh\nprintf \'%s\\0\' "$@" > "$(dirname "$0")/words"\n');
      fs.chmodSync(path.join(dir, 'mivo'), 0o755);
      const words = ['plain.ttf', 'My Font.ttf', 'x$(touch PWNED).ttf', 'x`touch PWNED`.ttf', 'a"b.ttf', "it's.ttf",
                     'a\\b.ttf', 'wow!.ttf', '%PATH%.ttf', 'two\nlines.ttf', './-x.ttf', '--help', '明朝 体.ttf', '',
                     '~', '*.ttf', 'a;b', '#x', 'a\u202eb.ttf', '\u{20000}.ttf', 'tab\t.ttf'];
      for (const word of words) {
        const line = commandLine('mivo', [word, '-gb']);
        assert.ok(line.startsWith('$ mivo '), line);
        const run = spawnSync('sh', ['-c', line.slice(2)], { cwd: dir, env: { PATH: `${dir}:/usr/bin:/bin` } });
        assert.equal(run.status, 0, `${line}: ${run.stderr}`);
        assert.deepEqual(fs.readFileSync(path.join(dir, 'words'), 'utf8').split('\0').slice(0, -1), [word, '-gb'], line);
        assert.deepEqual(fs.readdirSync(dir).sort(), ['mivo', 'words'], line);
      }
      // Words a shell takes as they are stay as they are.
      assert.equal(commandLine('mivo-prep', ['明朝.ttf', '-i', '1', '--windows-forms', './-x.ttf']),
                   '$ mivo-prep 明朝.ttf -i 1 --windows-forms ./-x.ttf');
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('mivo\'s base name', () => {
    const cases = [['a.ttf', 'a'], ['a.b.ttf', 'a.b'], ['.ttf', '.ttf'], ['...ttf', '..'], ['noext', 'noext'],
                   ['a.', 'a'], ['-x.ttf', '-x']];
    for (const [name, base] of cases) assert.equal(baseName(name), base, name);
  });

  test('fonts named like options, or oddly, convert as the programs name their files', () => {
    const sample = sampleFont();
    const ipag = fontAt('/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf');
    const cases = [['-x.ttf', sample], ['--help', sample], ['-l', sample], ['.ttf', sample], ['noext', sample],
                   ['明朝 体.ttf', sample], ['-x.ttf', ipag], ['mivoSample-Regular', sample]].filter(([, font]) => font);
    for (const [name, font] of cases) {
      const renamed = { name, bytes: font.bytes };
      const result = convertFont(mivo.run, renamed, 0, 'jis');
      assert.equal(result.state, 'done', `${name}: ${result.runs.map((r) => r.stdout).join('')}`);
      // The files are those native mivo-btron writes for that name.
      const offered = offeredByPath(result);
      assert.deepEqual(sameFiles(nativeFace(renamed, 0, 'jis', false).files, offered), [], name);
      assert.ok(result.sheets.every((sheet) => sheet.png && sheet.grid && sheet.picture === `${sheet.file}.png`), name);
      const drawn = drawText(mivo.run, { name: result.converted, bytes: offered[`${result.route.folder}/${result.converted}`] },
                             result.sheets.map((sheet) => ({ name: sheet.file, bytes: sheet.bytes })), 'あa');
      assert.equal(drawn.run.status, 0, name);
      assert.equal(drawn.name, `${baseName(result.converted)}.text.png`, name);
      assert.ok(drawn.png && drawn.characters === 2 && drawn.missing === 0, name);
    }
  });
});
