// The page's logic under Node, with the module: the route each font takes,
// the files offered (the native pipeline's), and what a sheet's cell holds.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import fs from 'node:fs';
import path from 'node:path';

import { cellAt, chooseRoute, convertFont, layoutOf, modeArguments, parseFaces, parseGrids, prepOptions }
  from '../../web/route.js';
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
    ['a font mivo refuses', single(false), 0, [], 'copy', ['f.ttf'], /does not convert this font/],
    ['a member mivo would convert', collection, 1, [], 'copy', ['f.ttf', '-i', '1'], /reads only single fonts/],
    ['a member mivo would not', collection, 2, [], 'copy', ['f.ttf', '-i', '2'], /does not convert it as it stands/],
    ['a font with a mivo-prep option', single(true), 0, ['-x'], 'copy', ['f.ttf', '-x'], /mivo-prep -x was asked for/],
    ['a refused font with an option', single(false), 0, ['-x'], 'copy', ['f.ttf', '-x'], /does not convert this font/],
    ['a member with options, after -i', collection, 1, ['-x', '-y'], 'copy', ['f.ttf', '-i', '1', '-x', '-y'],
     /reads only single fonts/],
    ['no font at all', { collection: false, faces: [] }, 0, [], 'direct', undefined, ''],
  ];
  for (const [name, fonts, face, options, route, prepArgs, reason] of cases) {
    test(name, () => {
      const chosen = chooseRoute('f.ttf', fonts, face, options);
      assert.equal(chosen.route, route);
      assert.deepEqual(chosen.prepArgs, prepArgs);
      if (reason instanceof RegExp) assert.match(chosen.reason, reason);
      else assert.equal(chosen.reason, reason);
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
// mivo-sheet; every file in the order written.
function nativeFiles(font, face, mode, collection, direct, options = []) {
  const files = {};
  let converted = font;
  if (!direct) {
    const prepArgs = [font.name, ...(collection ? ['-i', String(face)] : []), ...options];
    const prep = runNative('mivo-prep', prepArgs, { [font.name]: font.bytes });
    Object.assign(files, prep.files);
    const [name, bytes] = Object.entries(prep.files)[0];
    converted = { name, bytes };
  }
  const conversion = runNative('mivo', [converted.name, ...modeArguments[mode]], { [converted.name]: converted.bytes });
  Object.assign(files, conversion.files);
  if (conversion.status === 0) {
    Object.assign(files, runNative('mivo-sheet', [converted.name], { [converted.name]: converted.bytes, ...conversion.files }).files);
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

  test('grids as mivo-sheet prints them', () => {
    assert.deepEqual(parseGrids('* a.zen.png: 94 x 84 cells of 32 px from (72, 114), 3097 x 2819 px\n* other\n'),
                     { 'a.zen.png': { columns: 94, lines: 84, pitch: 32, x: 72, y: 114, width: 3097, height: 2819 } });
  });
});
