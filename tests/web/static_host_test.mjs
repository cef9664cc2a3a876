// The page of dist/ (scripts/release), as a static web host serves it: a
// plain HTTP server on localhost (Python's http.server) hands out the file
// and nothing else. Loaded from there, the page converts a font into the
// files of native mivo-btron's folder, asking the host for nothing beyond itself.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, nativePipeline, openTab } from './browser.mjs';
import { root, sampleFont } from './support.mjs';

const distDir = path.resolve(root, process.env.MIVO_DIST_DIR || 'dist');

let server, browser, tab;
const served = [];

// Starts http.server on a free port of 127.0.0.1 and resolves to its
// address once it says where it listens; every request it logs is kept.
function serve(dir) {
  return new Promise((resolve, reject) => {
    server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                   { stdio: ['ignore', 'pipe', 'pipe'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server ended with status ${code}`)));
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
    server.stderr.on('data', (chunk) => {
      for (const line of String(chunk).split('\n')) {
        const request = /"(GET|HEAD|POST) (\S+)/.exec(line);
        if (request) served.push(request[2]);
      }
    });
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(distDir, 'mivo.html')), `no page in ${distDir}: run scripts/release`);
  const host = await serve(distDir);
  browser = await launchBrowser();
  tab = await openTab(browser, undefined, `${host}mivo.html`);
});

after(async () => {
  await browser?.close();
  server?.removeAllListeners('exit');
  server?.kill();
});

test('the page served over HTTP converts the sample font into native mivo-btron\'s folder', async () => {
  const font = sampleFont();
  await tab.setMode('jis');
  assert.equal(await tab.pick(font), 'done');
  await tab.assertSameFiles(nativePipeline(font, 0, 'jis', false));
  assert.deepEqual(tab.pageErrors, []);
  assert.deepEqual(tab.requests.blocked, [], 'the page asked for more than itself');
  assert.deepEqual([...new Set(served.map((url) => url.replace(/\?.*$/, '')))], ['/mivo.html']);
});
