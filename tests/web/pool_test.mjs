// The page's pool of workers under Node, with workers that answer only when
// a test says so: which worker compiles the module, and that every worker
// gets one whatever is dropped before it is ready.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';

class FakeWorker {
  static started = [];
  constructor(url) {
    this.url = url;
    this.messages = [];
    this.terminated = false;
    FakeWorker.started.push(this);
  }
  postMessage(message) {
    this.messages.push(message);
  }
  terminate() {
    this.terminated = true;
  }
  // What the worker was told to start its module with: undefined before
  // it is told, null to compile it, or the compiled module.
  get init() {
    const message = this.messages.find((m) => m.type === 'init');
    return message ? message.wasmModule : undefined;
  }
  get jobs() {
    return this.messages.filter((m) => m.type !== 'init');
  }
  ready(wasmModule) {
    this.onmessage({ data: { type: 'ready', wasmModule } });
  }
  answer(job) {
    this.onmessage({ data: { type: 'done', id: job.id, memory: 0 } });
  }
}
globalThis.Worker = FakeWorker;
const { createPool } = await import('../../web/pool.js');

const compiled = { compiled: true };  // stands for the WebAssembly.Module
const settled = () => new Promise((resolve) => setImmediate(resolve));

beforeEach(() => {
  FakeWorker.started = [];
});

describe('the compiled module belongs to the pool', () => {
  test('the first worker compiles, the others wait for its module', () => {
    const pool = createPool('w', 3);
    for (let i = 0; i < 3; i++) pool.ask({ type: 'job' });
    const [a, b, c] = FakeWorker.started;
    assert.deepEqual([a.init, b.init, c.init], [null, undefined, undefined]);
    a.ready(compiled);
    assert.deepEqual([b.init, c.init], [compiled, compiled]);
    assert.deepEqual(FakeWorker.started.map((w) => w.jobs.length), [1, 1, 1]);
  });

  test('workers dropped before they are ready: the next one compiles, and every request is answered', async () => {
    // A new pick during the first compile cancels everything under way.
    const cases = [
      { what: 'the compiling worker alone', workers: 1 },
      { what: 'the compiling worker and one waiting', workers: 2 },
      { what: 'all four', workers: 4 },
    ];
    for (const c of cases) {
      FakeWorker.started = [];
      const pool = createPool('w', 4);
      const first = [];
      for (let i = 0; i < c.workers; i++) first.push(pool.ask({ type: 'job' }).catch((error) => error.message));
      pool.cancelAll();
      assert.deepEqual(await Promise.all(first), first.map(() => 'cancelled'), c.what);
      const next = Promise.all([pool.ask({ type: 'job' }), pool.ask({ type: 'job' })]);
      const alive = FakeWorker.started.filter((w) => !w.terminated);
      assert.equal(alive.length, 2, c.what);
      assert.deepEqual(alive.map((w) => w.init), [null, undefined], c.what);
      alive[0].ready(compiled);
      assert.equal(alive[1].init, compiled, c.what);
      for (const worker of alive) worker.answer(worker.jobs.at(-1));
      assert.equal((await next).length, 2, c.what);
    }
  });

  test('a worker that waits takes over the compiling when the compiling one fails', () => {
    const pool = createPool('w', 2);
    pool.ask({ type: 'job' }).catch(() => {});
    pool.ask({ type: 'job' });
    const [a, b] = FakeWorker.started;
    a.onerror({ preventDefault() {}, message: 'out of memory' });
    assert.equal(b.init, null);
    b.ready(compiled);
    pool.ask({ type: 'job' });
    assert.equal(FakeWorker.started[2].init, compiled);
  });

  test('trimmed before it is ready, the compiling worker hands over too', () => {
    const pool = createPool('w', 3);
    pool.warm();
    pool.warm();
    const jobs = [pool.ask({ type: 'job' }), pool.ask({ type: 'job' })];
    const [a, b] = FakeWorker.started;
    a.answer(a.jobs[0]);
    b.answer(b.jobs[0]);
    pool.trim();  // ends idle workers but one
    const alive = FakeWorker.started.filter((w) => !w.terminated);
    assert.equal(alive.length, 1);
    assert.equal(alive[0].init, null);
    return Promise.all(jobs);
  });

  test('a pool that borrows the module gets it even when the lender\'s first worker was dropped', async () => {
    const lender = createPool('w', 2);
    const borrower = createPool('w', 1, { from: lender });
    lender.ask({ type: 'job' }).catch(() => {});
    const asked = borrower.ask({ type: 'listing' });
    await settled();
    const [lenderFirst, borrowed] = FakeWorker.started;
    assert.equal(borrowed.init, undefined);
    lender.cancelAll();
    const lenderNext = FakeWorker.started.at(-1);
    assert.ok(lenderFirst.terminated && !lenderNext.terminated);
    assert.equal(lenderNext.init, null);
    lenderNext.ready(compiled);
    await settled();
    assert.equal(borrowed.init, compiled);
    borrowed.answer(borrowed.jobs[0]);
    assert.equal((await asked).type, 'done');
  });
});
