// The page in Debian's chromium, from a file:// URL, with every request but
// the page's own load blocked and counted, and what the page tests do with
// it: pick fonts, wait for the runs they start, read rows and offered files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { nativeFace, root, samePixels, webDir } from './support.mjs';

// playwright-core is a tool of web/package.json, installed by scripts/web.
const { chromium } = createRequire(path.join(root, 'web/package.json'))('playwright-core');

export const pageUrl = pathToFileURL(path.join(webDir, 'mivo.html')).href;

export function launchBrowser() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-default-apps',
           '--disable-sync', '--disable-domain-reliability', '--disable-client-side-phishing-detection',
           '--no-first-run', '--no-pings', '--disable-features=Translate,OptimizationHints,MediaRouter'],
  });
}

// Fonts as files for an input's setInputFiles (which takes no buffer over
// 50 MB): each written under its name into a folder of its own.
export function inputFiles(fonts) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mivo-page-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return fonts.map((font) => {
    const file = path.join(dir, font.name);
    fs.writeFileSync(file, font.bytes);
    return file;
  });
}

// A page slower than this to answer is hung. The tests guard only against
// that; scripts/bench --web holds the page to answering within a second.
export const hungPageMs = 15000;

// A size in bytes as the tests and the bench print it.
export const mb = (bytes) => `${(bytes / 1048576).toFixed(0)} MB`;

// Tallies of the page's files compared with the native pipeline's.
export const tally = { runs: 0, files: 0, mismatches: 0, pngBytesDiffer: 0 };

// A tab on the page in a context of its own (`options` for newContext:
// viewport, locale, touch), its requests and script errors counted; `pageAt`
// is where the page is loaded from, the built page's file:// URL unless told.
export async function openTab(browser, options = { viewport: { width: 1200, height: 900 } }, pageAt = pageUrl) {
  const requests = { own: 0, internal: [], blocked: [] };
  const pageErrors = [];
  const context = await browser.newContext(options);
  // Blocks and counts every request but the page's own load; blob: URLs
  // (the worker's source, the offered files) are the page's own memory.
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(pageAt)) return route.continue();
    requests.blocked.push(url);
    return route.abort();
  });
  context.on('request', (request) => {
    const url = request.url();
    if (url.startsWith(pageAt)) requests.own++;
    else if (url.startsWith('blob:')) requests.internal.push(url);
    else if (!requests.blocked.includes(url)) requests.blocked.push(url);
  });
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  const tab = { context, page, requests, pageErrors };
  tab.load = async () => {
    await page.goto(`${pageAt}?progress-after=0`);
    await page.evaluate(() => {
      window.testStates = [];
      new MutationObserver(() => window.testStates.push(document.body.dataset.state))
        .observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
    });
  };
  await tab.load();
  return Object.assign(tab, tabHelpers(page));
}

// The files the command line gives for the same choice: native
// mivo-btron's folder ("FOLDER/NAME") and mivo-sheet's pictures of it.
export function nativePipeline(font, face, mode, collection, flags = []) {
  return nativeFace(font, face, mode, collection, flags).files;
}

function tabHelpers(page) {
  async function settle(action) {
    const seen = await page.evaluate(() => window.testStates.length);
    await action();
    await page.waitForFunction((from) => {
      const states = window.testStates.slice(from);
      const busy = states.indexOf('busy');
      return busy >= 0 && states.slice(busy + 1).some((s) => s === 'done' || s === 'failed');
    }, seen, { timeout: 90000 });
    const state = await page.evaluate(() => document.body.dataset.state);
    return state;
  }

  // The largest resident size among this test's browser's renderers (the
  // processes below this one), in bytes: the tab's page and its workers.
  function tabMemory() {
    const parents = new Map();
    for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
      try {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
        parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch {
        // a process that ended meanwhile
      }
    }
    const ours = (pid) => {
      for (let at = pid; at > 1; at = parents.get(at)) if (at === process.pid) return true;
      return false;
    };
    let largest = 0;
    for (const pid of parents.keys()) {
      try {
        if (!ours(pid) || !fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes('--type=renderer')) continue;
        const rss = /^VmRSS:\s+(\d+) kB$/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'latin1'));
        if (rss) largest = Math.max(largest, Number(rss[1]) * 1024);
      } catch {
        // a process that ended meanwhile
      }
    }
    return largest;
  }

  // While `action` runs, asks the page every 250 ms for its heap, timing each
  // answer; returns the slowest answer, the largest heap, and the largest tab
  // with the tab's size before.
    async function watchPage(action) {
    const seen = { slowestMs: 0, heap: 0, tab: 0, tabBefore: tabMemory() };
    let running = true;
    const watching = (async () => {
      while (running) {
        const asked = Date.now();
        const heap = await page.evaluate(() => performance.memory.usedJSHeapSize);
        seen.slowestMs = Math.max(seen.slowestMs, Date.now() - asked);
        seen.heap = Math.max(seen.heap, heap);
        seen.tab = Math.max(seen.tab, tabMemory());
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    })();
    try {
      return { result: await action(), seen };
    } finally {
      running = false;
      await watching;
    }
  }

  // The page's answers and memory while it lists the font shown (the long
  // listing's), from the click until the listing ends; shown progress and
  // Cancel are waited for on the way. Returns the state the run ends in.
  function watchListing() {
    return watchPage(() => settle(async () => {
      await page.click('button#listing');
      await page.waitForFunction(() => /^listing: [\d,]+ lines/.test(document.querySelector('#progress-text').textContent) &&
        !document.querySelector('#progress').hidden && document.querySelector('#cancel').offsetParent !== null);
    }));
  }

  // The same while the page converts `fonts`, picked together as files.
  function watchBatch(fonts) {
    return watchPage(() => settle(() => page.setInputFiles('#font', inputFiles(fonts))));
  }

    async function download(selector) {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
    return { name: file.suggestedFilename(), path: await file.path() };
  }

  // The mode, and the run its change starts (if there are fonts) ended.
    async function setMode(mode) {
    if (await page.inputValue('#mode') === mode) return;
    if (await page.evaluate(() => document.body.dataset.state === 'idle')) await page.selectOption('#mode', mode);
    else await settle(() => page.selectOption('#mode', mode));
  }

  function asInput(font) {
    return { name: font.name, mimeType: 'font/ttf', buffer: Buffer.from(font.bytes) };
  }

  function pick(font) {
    return settle(() => page.setInputFiles('#font', asInput(font)));
  }

  function pickMany(fonts) {
    return settle(() => page.setInputFiles('#font', fonts.map(asInput)));
  }

  // The rows of #results: font, index, state and text.
  function rows() {
    return page.$$eval('#results [data-face]', (all) => all.map((row) => ({
      font: row.dataset.font, index: row.dataset.index, state: row.dataset.state, selected: row.getAttribute('aria-selected'),
      text: row.textContent })));
  }

    async function chooseRow(font, index) {
    await page.click(`#results [data-face][data-font="${font}"][data-index="${index}"]`);
    await page.waitForFunction(([f, i]) => {
      const row = document.querySelector('#results [aria-selected="true"]');
      return row && row.dataset.font === f && row.dataset.index === i;
    }, [font, index]);
  }

  // Each offered file by its path in its face's folder, or by name: its
  // SHA-256, and its bytes for pictures.
  function offeredFiles() {
    return page.evaluate(async () => {
      const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
      const files = {};
      for (const link of document.querySelectorAll('#files a[download]')) {
        const bytes = await (await fetch(link.href)).arrayBuffer();
        files[link.dataset.path || link.download] = { sha: hex(await crypto.subtle.digest('SHA-256', bytes)),
                                 png: link.download.endsWith('.png') ? [...new Uint8Array(bytes)] : null };
      }
      return files;
    });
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


  return { settle, tabMemory, watchPage, watchListing, watchBatch, download, setMode, pick, pickMany, rows, chooseRow, offeredFiles,
           assertSameFiles };
}

