// The module against the native programs of the same build: every program,
// mode and refusal gives the same status, the same lines and the same bytes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import crypto from 'node:crypto';
import path from 'node:path';

import { bigCollectionPath, brokenFonts, compareRun, fontAt, loadModule, longListingFont, madeFont,
         nativeStdoutDigest, realFonts, sampleFont, tally, webDir } from './support.mjs';
import { englishLines } from '../../web/program_lines.js';

const modes = [[], ['-gb'], ['-ksc']];
let mivo;

before(async () => {
  mivo = await loadModule();
});

after(() => {
  console.log(`# module vs native: ${tally.runs} runs, ${tally.files} files (${tally.bytes} bytes) compared, ` +
              `${tally.mismatches} mismatches; pictures with equal pixels but other bytes: ${tally.pngBytesDiffer}`);
});

function same(program, args, files) {
  const { expected, found } = compareRun(mivo, program, args, files);
  assert.deepEqual(found, [], `${program} ${args.join(' ')}`);
  return expected;
}

function isCollection(font) {
  return font.name.endsWith('.ttc');
}

// Converts `font` in every mode and draws each conversion's sheets.
function convertEveryMode(font) {
  for (const mode of modes) {
    const converted = same('mivo', [font.name, ...mode], { [font.name]: font.bytes });
    if (converted.status !== 0) continue;
    same('mivo-sheet', [font.name], { [font.name]: font.bytes, ...converted.files });
  }
}

describe('every font, every program', () => {
  for (const font of [sampleFont(), ...realFonts()]) {
    test(font.name, () => {
      const files = { [font.name]: font.bytes };
      same('mivo', [font.name, '-d'], files);
      same('mivo-prep', [font.name, '-l'], files);
      convertEveryMode(font);
      const whole = same('mivo-prep', [font.name], files);
      assert.equal(whole.status, 0);
      const members = isCollection(font) ? [0, Object.keys(whole.files).length - 1] : [0];
      for (const member of members) {
        const copy = same('mivo-prep', [font.name, '-i', String(member)], files);
        const [name, bytes] = Object.entries(copy.files)[0];
        same('mivo', [name, '-d'], { [name]: bytes });
        convertEveryMode({ name, bytes });
      }
    });
  }
});

describe('refusals and command lines', () => {
  test('damaged, symbol and BTRON files given as fonts', () => {
    for (const font of brokenFonts(mivo)) {
      const files = { [font.name]: font.bytes };
      for (const args of [[], ['-gb']]) assert.notEqual(same('mivo', [font.name, ...args], files).status, 0);
      same('mivo', [font.name, '-d'], files);
      same('mivo-prep', [font.name], files);
      same('mivo-prep', [font.name, '-l'], files);
      same('mivo-sheet', [font.name], files);
    }
  });

  test('usage, options and missing files', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    const cases = [
      ['mivo', []], ['mivo', ['a', 'b', 'c']], ['mivo', ['missing.ttf']],
      ['mivo-prep', []], ['mivo-prep', ['--help']], ['mivo-prep', ['--version']], ['mivo-prep', [sample.name, '-x']],
      ['mivo-prep', [sample.name, '-o', 'out/copy.ttf']], ['mivo-prep', [sample.name, '-o', 'named.ttf']],
      ['mivo-prep', [sample.name, '-i', '3']],
      ['mivo-sheet', []], ['mivo-sheet', ['--help']], ['mivo-sheet', [sample.name, '-s', '7']],
      ['mivo-sheet', [sample.name]],
    ];
    for (const [program, args] of cases) same(program, args, files);
    // A font in a folder, its files written beside it.
    same('mivo', ['fonts/sample.ttf', '-ksc'], { 'fonts/sample.ttf': sample.bytes });
  });

  test('in Japanese, as the native programs in Japanese, with the same files', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    const converted = mivo.run('mivo', [sample.name], files).files;
    const cases = [
      ['mivo', ['missing.ttf']], ['mivo', [sample.name, '-GB']], ['mivo', [sample.name]],
      ['mivo-prep', []], ['mivo-prep', ['--help']], ['mivo-prep', [sample.name, '--windows-forms']],
      ['mivo-prep', [sample.name, '-l']], ['mivo-prep', [sample.name, '-i', '3']],
      ['mivo-sheet', ['--help']], ['mivo-sheet', [sample.name, '-s', '7']],
      ['mivo-sheet', [sample.name], converted], ['mivo-sheet', [sample.name, '--text', '日本語😀'], converted],
    ];
    for (const [program, args, more] of cases) {
      const { expected, found } = compareRun(mivo, program, args, { ...files, ...more }, 'ja');
      assert.deepEqual(found, [], `${program} ${args.join(' ')}`);
      const english = mivo.run(program, args, { ...files, ...more }, { language: 'en' });
      assert.equal(english.status, expected.status, `${program} ${args.join(' ')}: status`);
      assert.deepEqual(Object.keys(english.files).sort(), Object.keys(expected.files).sort());
    }
    // The page reads the Japanese lines back as the English ones.
    for (const [program, args, more] of [['mivo-prep', [sample.name, '-l']], ['mivo-prep', [sample.name, '--windows-forms']],
      ['mivo-prep', [sample.name, '-i', '3']], ['mivo-sheet', [sample.name], converted], ['mivo', ['missing.ttf']]]) {
      const ja = mivo.run(program, args, { ...files, ...more }, { language: 'ja' });
      const en = mivo.run(program, args, { ...files, ...more }, { language: 'en' });
      assert.equal(englishLines(ja.stdout), en.stdout, `${program} ${args.join(' ')}: stdout`);
    }
    // It spoke Japanese, and the next run in English speaks English again.
    assert.match(mivo.run('mivo', ['missing.ttf'], {}, { language: 'ja' }).stderr, /を読めません/);
    assert.match(mivo.run('mivo', ['missing.ttf'], {}, { language: 'en' }).stderr, /cannot read/);
    assert.match(mivo.run('mivo', ['missing.ttf'], {}).stderr, /cannot read/);
  });

  test('glyph sizes and a file from another font', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    const converted = mivo.run('mivo', [sample.name], files).files;
    for (const size of ['8', '13', '128']) same('mivo-sheet', [sample.name, 'sample.han', '-s', size], { ...files, ...converted });
    const konatu = realFonts().find((f) => f.name === 'Konatu.ttf');
    if (konatu) {
      const other = mivo.run('mivo', [konatu.name], { [konatu.name]: konatu.bytes }).files;
      same('mivo-sheet', [sample.name, 'Konatu.zen'], { ...files, 'Konatu.zen': other['Konatu.zen'] });
      // The same note in text mode.
      const text = same('mivo-sheet', [sample.name, 'Konatu.zen', '--text', 'あ亜'], { ...files, 'Konatu.zen': other['Konatu.zen'] });
      assert.match(text.stdout, /^# Konatu\.zen: \d+ glyph indices beyond the font's \d+ glyphs: made from another font\?$/m);
    }
  });
});

describe('mivo-btron', () => {
  test('every font, every mode: the folders and lines of the native program', () => {
    const fonts = [sampleFont(), ...realFonts()];
    const files = Object.fromEntries(fonts.map((f) => [f.name, f.bytes]));
    for (const mode of [[], ['-ksc'], ['--no-windows-forms']]) {
      const run = same('mivo-btron', [...mode, ...fonts.map((f) => f.name)], files);
      assert.equal(run.status, 0, run.stdout);
      assert.ok(Object.keys(run.files).every((name) => name.split('/').length === 2), Object.keys(run.files).join());
    }
  });
});

describe('output as bytes', () => {
  test('a Mac Roman name comes out as the bytes mivo writes, not as UTF-8 text', () => {
    // "© Made" in Mac Roman: 0xA9 is ©, not a UTF-8 sequence.
    const bytes = madeFont({ names: [{ id: 1, bytes: [0xa9, 0x20, 0x4d, 0x61, 0x64, 0x65] }],
                             segments: [{ start: 0x41, end: 0x43, delta: 1 }, { start: 0xffff, end: 0xffff, delta: 1 }] });
    const files = { 'mac.ttf': bytes };
    const run = mivo.run('mivo', ['mac.ttf', '-d'], files);
    assert.ok(Buffer.from(run.stdoutBytes).includes(Buffer.from('namedata\t: \xa9 Made\n', 'latin1')));
    assert.notDeepEqual(new TextEncoder().encode(run.stdout), run.stdoutBytes);
    same('mivo', ['mac.ttf', '-d'], files);
  });

  test('a 13-million-line listing comes in chunks, none of it kept, and is mivo\'s', () => {
    const font = longListingFont();
    assert.ok(font.bytes.length < 24 * 1024);
    const hash = crypto.createHash('sha256');
    let size = 0, chunks = 0, largest = 0;
    const run = mivo.run('mivo', [font.name, '-d'], { [font.name]: font.bytes }, {
      onStdout: (chunk) => {
        hash.update(chunk);
        size += chunk.length;
        chunks++;
        largest = Math.max(largest, chunk.length);
      },
    });
    const expected = nativeStdoutDigest('mivo', [font.name, '-d'], { [font.name]: font.bytes });
    assert.equal(run.status, 0);
    assert.equal(run.stdout, '');
    assert.equal(run.stdoutBytes, null);
    assert.equal(run.stdoutSize, expected.size);
    assert.equal(size, expected.size);
    assert.equal(hash.digest('hex'), expected.sha);
    assert.ok(chunks > 100 && largest <= 1 << 20, `${chunks} chunks, the largest ${largest} bytes`);
    // The listing never sat in the module's memory.
    assert.ok(mivo.memoryBytes() < 64 << 20, `${mivo.memoryBytes()} bytes of memory`);
    // The next run keeps its stdout again.
    assert.match(mivo.run('mivo', [font.name, '-d'], { [font.name]: font.bytes.slice(0, 100) }).stdout, /^# /m);
  });
});

describe('text pictures', () => {
  // Kana, kanji, half-width katakana and ASCII (.han in the JIS mode), a
  // Windows form, Chinese and Korean, a character beyond the BMP, a tab
  // and a line break.
  const text = 'BTRONで日本語を書く。ｶﾀｶﾅ～\n简体中文 한국어 漢字 𠀋\tend';

  test('every font, every mode, as mivo-sheet --text draws them', () => {
    for (const font of [sampleFont(), ...realFonts()].filter((f) => !isCollection(f))) {
      for (const mode of modes) {
        const files = { [font.name]: font.bytes };
        const converted = mivo.run('mivo', [font.name, ...mode], files);
        if (converted.status !== 0) continue;
        const run = same('mivo-sheet', [font.name, '--text', text], { ...files, ...converted.files });
        assert.equal(run.status, 0, run.stdout);
        assert.ok(Object.keys(run.files).length === 1 && run.files[font.name.replace(/\.[^.]*$/, '.text.png')],
                  Object.keys(run.files).join(' '));
      }
    }
  });

  test('sizes, long and empty texts, the files given', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes, ...mivo.run('mivo', [sample.name], { [sample.name]: sample.bytes }).files };
    const long = 'あア亜ｱa'.repeat(200);
    for (const args of [['-s', '8'], ['-s', '13'], ['-s', '128']]) same('mivo-sheet', [sample.name, '--text', text, ...args], files);
    for (const t of [long, '', '\n\n', '-s']) same('mivo-sheet', [sample.name, '--text', t], files);
    same('mivo-sheet', [sample.name, 'sample.zen', '--text', text], files);
    same('mivo-sheet', [sample.name, '--text'], files);
  });

  test('a title in Japanese, its characters drawn from the font', () => {
    const font = realFonts().find((f) => f.name === 'Konatu.ttf') || sampleFont();
    const files = { '明朝.ttf': font.bytes };
    const converted = mivo.run('mivo', ['明朝.ttf'], files);
    assert.equal(converted.status, 0);
    same('mivo-sheet', ['明朝.ttf', '明朝.han', '-s', '8'], { ...files, ...converted.files });
  });
});

describe('one module, many runs', () => {
  test('an instance of the compiled module of another runs the same', async () => {
    const compiled = mivo.wasmModule();
    assert.ok(compiled instanceof WebAssembly.Module);
    const { createMivo } = await import(path.join(webDir, 'mivo.mjs'));
    const second = await createMivo({ wasmModule: compiled });
    assert.equal(second.wasmModule(), compiled);
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    assert.deepEqual(second.run('mivo', [sample.name, '-gb'], files), mivo.run('mivo', [sample.name, '-gb'], files));
    assert.deepEqual(second.layouts(), mivo.layouts());
  });

  test('a run gives the same record again, after any other run', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    const first = mivo.run('mivo', [sample.name, '-d'], files);
    mivo.run('mivo-prep', ['missing.ttf'], {});
    mivo.run('mivo-sheet', [sample.name, '-s', '9'], files);
    assert.deepEqual(mivo.run('mivo', [sample.name, '-d'], files), first);
    // The folder holds only the files given: nothing of the last run stays.
    const second = mivo.run('mivo-sheet', [sample.name], files);
    assert.match(second.stdout, /^# no \.zen or \.han file/m);
  });

  test('a run writes only in its own folder, and nothing of it is left for the next', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    // Paths that climb out of the run's folder, or name the system's files.
    const outside = ['../keep.ttf', '/keep.ttf', '/tmp/keep.ttf', 'sub/../../keep.ttf', '/home/web_user/keep.ttf',
                     '/run/../keep.ttf', '/dev/null'];
    for (const out of outside) {
      const run = mivo.run('mivo-prep', [sample.name, '-o', out], files);
      assert.equal(run.status, 1, `-o ${out}: ${run.stdout}`);
      // A device is refused as no regular file before the folder is asked.
      const reason = out === '/dev/null' ? 'Not a regular file' : 'Permission denied';
      assert.match(run.stdout, new RegExp(`^# "${out.replace(/[.]/g, '\\.')}": file write error: ${reason}$`, 'm'),
                   `-o ${out}`);
      assert.deepEqual(run.files, {}, `-o ${out}`);
    }
    const converted = mivo.run('mivo', [sample.name], files).files;
    // The next runs find none of it: a file there would be read as the font.
    for (const out of outside.filter((o) => o !== '/dev/null')) {
      const read = mivo.run('mivo', [out, '-d'], {});
      assert.equal(read.status, 255, out);
      assert.match(read.stdout, /^# file open error\(read\)$/m, out);
    }
    // /dev/null is still the empty device, not a copy of the font.
    assert.equal(mivo.run('mivo-prep', ['/dev/null', '-l'], {}).stdout, '* "/dev/null"\n# file open error(read)\n');
    // Nor are the files of one run in the folder of the next.
    const next = mivo.run('mivo-sheet', ['other.ttf'], { 'other.ttf': sample.bytes });
    assert.match(next.stdout, /^# no \.zen or \.han file for "other.ttf"$/m);
    assert.deepEqual(mivo.run('mivo-sheet', [sample.name], { ...files, ...converted }).status, 0);
  });

  test('a given file is named by a path inside the run\'s folder, or the run is refused', () => {
    const sample = sampleFont();
    for (const name of ['../tmp/evil.ttf', '/tmp/evil.ttf', 'a/../../evil.ttf', './evil.ttf', 'a//evil.ttf', '..',
                        'evil.ttf/', '']) {
      assert.throws(() => mivo.run('mivo', [name], { [name]: sample.bytes }), /a path inside the run's folder/, name);
    }
    assert.throws(() => mivo.run('mivo', ['a'], { a: sample.bytes, 'a/b.ttf': sample.bytes }),
                  /"a" is given both as a file and as the folder of "a\/b.ttf"/);
    assert.throws(() => mivo.run('mivo', ['a.ttf\0-d'], { 'a.ttf': sample.bytes }), /cannot hold a NUL character/);
    // Nothing of a refused run was written anywhere.
    for (const name of ['../tmp/evil.ttf', '/tmp/evil.ttf', '../evil.ttf', '../tmp/evil.zen']) {
      assert.match(mivo.run('mivo', [name, '-d'], {}).stdout, /^# file open error\(read\)$/m, name);
    }
    // A folder inside is fine.
    assert.equal(mivo.run('mivo', ['a/b/evil.ttf'], { 'a/b/evil.ttf': sample.bytes }).files['a/b/evil.zen'].length,
                 mivo.run('mivo', ['evil.ttf'], { 'evil.ttf': sample.bytes }).files['evil.zen'].length);
  });

  test('run() from inside onStdout fails at once, and the run under way is unharmed', () => {
    const sample = sampleFont();
    const files = { [sample.name]: sample.bytes };
    const args = [sample.name, '-d'];
    const collect = () => {
      const chunks = [];
      return { chunks, onStdout: (chunk) => chunks.push(chunk.slice()) };
    };
    const plain = collect();
    const expected = mivo.run('mivo', args, files, { onStdout: plain.onStdout });

    // The inner call throws; onStdout catches it, and the run goes on.
    const caught = collect();
    const inner = [];
    const outer = mivo.run('mivo', args, files, {
      onStdout: (chunk) => {
        try {
          inner.push(mivo.run('mivo-sheet', [sample.name], files));
        } catch (error) {
          inner.push(error.message);
        }
        caught.onStdout(chunk);
      },
    });
    assert.ok(inner.length > 0);
    for (const message of inner) assert.match(message, /^mivo: run\(\) was called while another run is under way/);
    assert.deepEqual(outer, expected);
    assert.deepEqual(Buffer.concat(caught.chunks), Buffer.concat(plain.chunks));

    // onStdout lets the error out: that run ends in the module, then throws it.
    let calls = 0;
    assert.throws(() => mivo.run('mivo', args, files, {
      onStdout: () => {
        calls++;
        mivo.run('mivo', args, files);
      },
    }), /another run is under way/);
    assert.equal(calls, 1, 'a failed onStdout is called no more');
    // The module is as before, the folder empty.
    assert.deepEqual(mivo.run('mivo', args, files, { onStdout: () => {} }), expected);
    assert.deepEqual(mivo.run('mivo', [sample.name, '-gb'], files), mivo.run('mivo', [sample.name, '-gb'], files));
    assert.match(mivo.run('mivo-sheet', [sample.name], files).stdout, /^# no \.zen or \.han file/m);
  });

  test('the 25 MB Noto Serif CJK collection', () => {
    const big = fontAt(bigCollectionPath);
    if (!big) return;
    const copy = same('mivo-prep', [big.name, '-i', '1'], { [big.name]: big.bytes });
    const [name, bytes] = Object.entries(copy.files)[0];
    const converted = same('mivo', [name], { [name]: bytes });
    same('mivo-sheet', [name], { [name]: bytes, ...converted.files });
  });

  test('memory stops growing over 30 fonts in a row', () => {
    const fonts = [fontAt(bigCollectionPath), ...realFonts(), sampleFont()].filter(Boolean);
    const sizes = [];
    for (let i = 0; i < 30; i++) {
      const font = fonts[i % fonts.length];
      const copy = mivo.run('mivo-prep', [font.name, '-i', '0'], { [font.name]: font.bytes });
      const [name, bytes] = Object.entries(copy.files).find(([n]) => !n.endsWith('.zen')) || [font.name, font.bytes];
      const converted = mivo.run('mivo', [name], { [name]: bytes });
      mivo.run('mivo-sheet', [name], { [name]: bytes, ...converted.files });
      sizes.push(mivo.memoryBytes());
    }
    // Every font has been through once by the end of the first round.
    const round = Math.min(fonts.length, 30);
    assert.equal(sizes[29], sizes[round - 1], `memory after each font: ${sizes.join(' ')}`);
  });
});
