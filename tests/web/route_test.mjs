// The page's logic under Node, with the module: the route each font takes,
// the files offered (the native pipeline's), and what a sheet's cell holds.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { baseName, cellAt, chooseRoute, commandLine, convertFont, drawText, groupFiles, layoutOf, modeArguments, parseCounts,
         parseFaces, parseGrids, prepOptions } from '../../web/route.js';
import { explanationOf, languages, messages, pickLanguage, text } from '../../web/messages.js';
import { englishLine } from '../../web/program_lines.js';
import { memberPart, zipFolders, zipMembers, zipReadme } from '../../web/zip.js';
import { makeZip } from '../../web/zip_writer.js';
import { brokenFonts, differences, fontAt, loadModule, root, runNative, sampleFont } from './support.mjs';

let mivo;
before(async () => {
  mivo = await loadModule();
});

describe('routes', () => {
  const single = (converts) => ({ collection: false, faces: [{ index: 0, family: 'F', style: 'R', converts }] });
  const collection = { collection: true, faces: [0, 1, 2].map((index) => ({ index, family: 'F', style: 'R', converts: index === 1 })) };
  const cases = [
    ['a font mivo converts', single(true), 0, [], 'direct', undefined, ''],
    ['a font mivo refuses', single(false), 0, [], 'copy', ['f.ttf'], 'route.refused'],
    ['a member mivo would convert', collection, 1, [], 'copy', ['f.ttf', '-i', '1'], 'route.collection-converts', { face: 1 }],
    ['a member mivo would not', collection, 2, [], 'copy', ['f.ttf', '-i', '2'], 'route.collection-refused', { face: 2 }],
    ['a font with a mivo-prep option', single(true), 0, ['-x'], 'copy', ['f.ttf', '-x'], 'route.options', { options: '-x' }],
    ['a refused font with an option', single(false), 0, ['-x'], 'copy', ['f.ttf', '-x'], 'route.refused'],
    ['a member with options, after -i', collection, 1, ['-x', '-y'], 'copy', ['f.ttf', '-i', '1', '-x', '-y'],
     'route.collection-converts', { face: 1 }],
    ['no font at all', { collection: false, faces: [] }, 0, [], 'direct', undefined, ''],
  ];
  for (const [name, fonts, face, options, route, prepArgs, reason, reasonParams = {}] of cases) {
    test(name, () => {
      const chosen = chooseRoute('f.ttf', fonts, face, options);
      assert.equal(chosen.route, route);
      assert.deepEqual(chosen.prepArgs, prepArgs);
      assert.equal(chosen.reason, reason);
      if (reason) {
        assert.deepEqual(chosen.reasonParams, reasonParams);
        for (const lang of languages) assert.doesNotMatch(text(lang, reason, reasonParams), /\{|undefined/);
      }
    });
  }

  test('faces as mivo-prep -l lists them', () => {
    const uming = fontAt('/usr/share/fonts/truetype/arphic/uming.ttc') || sampleFont();
    const listing = mivo.run('mivo-prep', [uming.name, '-l'], { [uming.name]: uming.bytes }).stdout;
    const fonts = parseFaces(listing);
    assert.ok(fonts.faces.length >= 1);
    fonts.faces.forEach((face, i) => assert.equal(face.index, i));
    assert.ok(fonts.faces.every((face) => face.family !== '' && face.style !== ''));
    assert.equal(fonts.collection, uming.name.endsWith('.ttc'));
  });
});

// The native pipeline for the same choice: mivo-prep (copy route), mivo,
// mivo-sheet; every file in the order written. A name that begins with '-'
// is given as ./NAME, as a user would type it.
function nativeFiles(font, face, mode, collection, direct, options = []) {
  const arg = (name) => (name.startsWith('-') ? `./${name}` : name);
  const files = {};
  let converted = font;
  if (!direct) {
    const prepArgs = [arg(font.name), ...(collection ? ['-i', String(face)] : []), ...options];
    const prep = runNative('mivo-prep', prepArgs, { [font.name]: font.bytes });
    Object.assign(files, prep.files);
    const [name, bytes] = Object.entries(prep.files)[0];
    converted = { name, bytes };
  }
  const conversion = runNative('mivo', [arg(converted.name), ...modeArguments[mode]],
                               { [converted.name]: converted.bytes });
  Object.assign(files, conversion.files);
  if (conversion.status === 0) {
    Object.assign(files, runNative('mivo-sheet', [arg(converted.name)],
                                   { [converted.name]: converted.bytes, ...conversion.files }).files);
  }
  return files;
}

describe('convertFont offers the pipeline\'s files', () => {
  const cases = [
    [null, 0, true],
    ['/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf', 0, false],
    ['/usr/share/fonts/truetype/arphic/uming.ttc', 1, false],
  ];
  for (const [file, face, direct] of cases) {
    const font = file ? fontAt(file) : sampleFont();
    if (!font) continue;
    for (const mode of Object.keys(modeArguments)) {
      test(`${font.name} font ${face}, ${mode}`, () => {
        const result = convertFont(mivo.run, font, face, mode);
        assert.equal(result.state, 'done');
        assert.equal(result.route.route, direct ? 'direct' : 'copy');
        const offered = Object.fromEntries(result.offered.map((f) => [f.name, f.bytes]));
        const expected = nativeFiles(font, face, mode, font.name.endsWith('.ttc'), direct);
        assert.deepEqual(differences({ status: 0, stdout: '', stderr: '', files: expected },
                                     { status: 0, stdout: '', stderr: '', files: offered }), []);
        assert.equal(result.sheets.length, mode === 'jis' ? 2 : 1);
        for (const sheet of result.sheets) assert.ok(sheet.grid && sheet.png, sheet.file);
      });
    }
  }

  test('mivo-prep\'s options: every one the page offers, on a font mivo converts and on a member', () => {
    assert.deepEqual(prepOptions.map((option) => option.flag), ['--windows-forms']);
    const cases = [
      ['/usr/share/fonts/truetype/konatu/Konatu.ttf', 0, 'jis'],
      ['/usr/share/fonts/truetype/arphic/uming.ttc', 1, 'gb'],
    ];
    for (const [file, face, mode] of cases) {
      const font = fontAt(file);
      if (!font) continue;
      const collection = font.name.endsWith('.ttc');
      for (const { flag } of prepOptions) {
        const result = convertFont(mivo.run, font, face, mode, { prepOptions: [flag] });
        assert.equal(result.state, 'done', `${font.name} ${flag}`);
        assert.equal(result.route.route, 'copy');
        assert.deepEqual(result.runs[1].args, [font.name, ...(collection ? ['-i', String(face)] : []), flag]);
        const offered = Object.fromEntries(result.offered.map((f) => [f.name, f.bytes]));
        const expected = nativeFiles(font, face, mode, collection, false, [flag]);
        assert.deepEqual(differences({ status: 0, stdout: '', stderr: '', files: expected },
                                     { status: 0, stdout: '', stderr: '', files: offered }), [], `${font.name} ${flag}`);
      }
    }
  });

  test('refused files fail with the programs\' own line', () => {
    for (const font of brokenFonts(mivo)) {
      const result = convertFont(mivo.run, font, 0, 'jis');
      assert.equal(result.state, 'failed', font.name);
      assert.ok(result.runs.slice(1).some((run) => /^# /m.test(run.stdout)), font.name);
      assert.deepEqual(result.sheets, []);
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
    assert.ok(lines.has('# cannot read TrueType header'));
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
  test('a face\'s files: the TrueType file, .zen, .han, then pictures', () => {
    const names = (list) => list.map((f) => f.name);
    const copy = groupFiles(['a-bt.ttf', 'a-bt.han', 'a-bt.zen', 'a-bt.han.png', 'a-bt.zen.png'].map((name) => ({ name })), 'a-bt.ttf');
    assert.deepEqual(names(copy.btron), ['a-bt.ttf', 'a-bt.zen', 'a-bt.han']);
    assert.deepEqual(names(copy.pictures), ['a-bt.zen.png', 'a-bt.han.png']);
    const failed = groupFiles([{ name: 'b-bt.ttf' }], undefined);
    assert.deepEqual([failed.btron, names(failed.other)], [[], ['b-bt.ttf']]);
  });

  test('a folder per font file, names as the programs write them', () => {
    // Keys tell files apart: 1 and 4 are two files named a.ttf, 2 is one
    // file met twice.
    const fonts = [[1, 'a.ttf'], [2, 'a.otf'], [3, 'b.ttc'], [2, 'a.otf'], [4, 'a.ttf'], [5, 'noext'], [6, '.ttf']];
    assert.deepEqual([...zipFolders(fonts.map(([key, name]) => ({ key, name })))],
                     [[1, 'a'], [2, 'a (2)'], [3, 'b'], [4, 'a (3)'], [5, 'noext'], [6, '.ttf']]);
    const members = zipMembers([
      { font: { key: 3, name: 'b.ttc' }, btron: [{ name: 'b-0-bt.ttf' }, { name: 'b-0-bt.zen' }], pictures: [{ name: 'b-0-bt.zen.png' }] },
      { font: { key: 3, name: 'b.ttc' }, btron: [{ name: 'b-1-bt.ttf' }], pictures: [] },
      { font: { key: 1, name: 'a.ttf' }, btron: [{ name: 'a.ttf' }, { name: 'a.zen' }], pictures: [{ name: 'a.zen.png' }, { name: 'a.zen.png' }] },
      { font: { key: 1, name: 'a.ttf' }, btron: [{ name: 'a.ttf' }] },
      { font: { key: 4, name: 'a.ttf' }, btron: [{ name: 'a.ttf' }, { name: 'a.zen' }] },
    ]);
    assert.deepEqual(members.map((m) => m.path),
                     ['b/b-0-bt.ttf', 'b/b-0-bt.zen', 'b/pictures/b-0-bt.zen.png', 'b/b-1-bt.ttf', 'a/a.ttf', 'a/a.zen',
                      'a/pictures/a.zen.png', 'a (2)/a.ttf', 'a (2)/a.zen']);
    // README.txt in each language: the BTRON files by face, the pictures named by their folder only.
    for (const lang of languages) {
      const readme = zipReadme(members, (key, params) => text(lang, key, params));
      assert.ok(readme.startsWith(`\ufeff${text(lang, 'readme.title')}\r\n`), lang);
      assert.ok(readme.includes('\r\n    b/b-0-bt.ttf    b/b-0-bt.zen\r\n    b/b-1-bt.ttf\r\n    a/a.ttf    a/a.zen\r\n' +
                                '    a (2)/a.ttf    a (2)/a.zen\r\n'), readme);
      assert.ok(!readme.includes('.png'), readme);
      assert.ok(!/[^\r]\n/.test(readme), 'CR LF only');
      assert.ok(readme.includes(text(lang, 'readme.pictures', { folder: 'pictures' })), lang);
    }
  });

  test('every member is one folder and one file name that no extractor takes for another path', () => {
    const hostile = ['...ttf', '..', '.', '', '..\\..\\x.ttf', 'a/b.ttf', 'C:x.ttf', 'a\nb.ttf', 'a\u0085b.ttf',
                     'a\u007fb.ttf', '.ttf', '-x.ttf', '--help', 'ok.ttf'];
    const faces = hostile.map((name, key) => ({
      font: { key, name },
      btron: [{ name }, { name: `${name}.zen` }, { name: `${baseName(name)}.zen` },
              { name: `${name.replace(/[.]/g, ':')}.zen` }],
      pictures: [{ name: `${name}.zen.png` }],
    }));
    const members = zipMembers(faces);
    const paths = members.map((m) => m.path);
    assert.equal(new Set(paths).size, paths.length, 'no two members alike');
    for (const path of paths) {
      const parts = path.split('/').filter((part, i, all) => !(i === 1 && all.length === 3 && part === 'pictures'));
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
    // The folders of faces still go apart, each font's files in its own.
    const folders = new Set(paths.map((p) => p.split('/')[0]));
    assert.equal(folders.size, hostile.length);
  });

  test('the .zip holds each member\'s bytes', async () => {
    const { unzipSync } = createRequire(path.join(root, 'web/package.json'))('fflate');
    const sample = sampleFont();
    const result = convertFont(mivo.run, sample, 0, 'jis');
    const members = [{ path: 'sample/sample.ttf', bytes: sample.bytes },
                     ...result.offered.map((f) => ({ path: `sample/${f.name}`, bytes: f.bytes }))];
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
    const cases = [['-x.ttf', sample, true], ['--help', sample, true], ['-l', sample, true], ['.ttf', sample, true],
                   ['-x.ttf', ipag, false]].filter(([, font]) => font);
    for (const [name, font, direct] of cases) {
      const renamed = { name, bytes: font.bytes };
      const result = convertFont(mivo.run, renamed, 0, 'jis');
      assert.equal(result.state, 'done', `${name}: ${result.runs.map((r) => r.stdout).join('')}`);
      assert.equal(result.route.route, direct ? 'direct' : 'copy', name);
      // The files are those the native programs write for that name.
      const offered = Object.fromEntries(result.offered.map((f) => [f.name, f.bytes]));
      const expected = nativeFiles(renamed, 0, 'jis', false, direct);
      assert.deepEqual(differences({ status: 0, stdout: '', stderr: '', files: expected },
                                   { status: 0, stdout: '', stderr: '', files: offered }), [], name);
      assert.ok(result.sheets.every((sheet) => sheet.png && sheet.grid && sheet.picture === `${sheet.file}.png`), name);
      const drawn = drawText(mivo.run, { name: result.converted, bytes: offered[result.converted] || font.bytes },
                             result.sheets.map((sheet) => ({ name: sheet.file, bytes: sheet.bytes })), 'あa');
      assert.equal(drawn.run.status, 0, name);
      assert.equal(drawn.name, `${baseName(result.converted)}.text.png`, name);
      assert.ok(drawn.png && drawn.characters === 2 && drawn.missing === 0, name);
    }
  });
});
