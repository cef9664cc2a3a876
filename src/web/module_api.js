// Inside the module: one run of a program on an empty folder of MEMFS.
// stdout and stderr are caught as bytes, a whole write at a time, through
// the streams' own write operation; by default kept and handed back both as
// bytes and as text decoded as UTF-8. A run may instead take its stdout in
// chunks as it is written (a -d listing can run to hundreds of megabytes,
// more than is safe to hold), and then keeps none of it.

var mivoChunkBytes = 1 << 20;

function mivoByteSink() {
  var chunks = [], pending = new Uint8Array(mivoChunkBytes), used = 0, consumer = null, total = 0;
  var consumerError = null;
  // An exception must not unwind through the program that is writing: the
  // first one is kept, and later bytes go nowhere.
  function handOver(chunk) {
    if (!consumer) {
      chunks.push(chunk);
      return;
    }
    if (consumerError) return;
    try {
      consumer(chunk);
    } catch (error) {
      consumerError = { error: error };
    }
  }
  return {
    // Every byte from now on goes to `take` (null: kept for `take`).
    consume: function (take) {
      consumer = take;
    },
    write: function (bytes) {
      total += bytes.length;
      var at = 0;
      while (at < bytes.length) {
        var room = pending.length - used, count = Math.min(room, bytes.length - at);
        pending.set(bytes.subarray(at, at + count), used);
        used += count;
        at += count;
        if (used === pending.length) {
          handOver(pending);
          pending = new Uint8Array(mivoChunkBytes);
          used = 0;
        }
      }
    },
    // The bytes kept since the last take (null when they went to a consumer),
    // and how many were written in all.
    take: function () {
      if (used > 0) handOver(pending.slice(0, used));
      used = 0;
      var size = 0;
      for (var i = 0; i < chunks.length; i++) size += chunks[i].length;
      var all = null;
      if (!consumer) {
        all = new Uint8Array(size);
        for (var j = 0, at = 0; j < chunks.length; j++) {
          all.set(chunks[j], at);
          at += chunks[j].length;
        }
      }
      var written = total, failed = consumerError;
      chunks = [];
      total = 0;
      consumer = null;
      consumerError = null;
      return { bytes: all, size: written, consumerError: failed };
    },
  };
}

var mivoStdout = mivoByteSink();
var mivoStderr = mivoByteSink();

// fd 1 and 2 write whole buffers into their sinks rather than a byte at a
// time through the device's callback.
function mivoCatchStream(fd, sink) {
  var stream = FS.getStream(fd);
  var ops = Object.assign({}, stream.stream_ops);
  ops.write = function (stream, buffer, offset, length) {
    sink.write(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
    return length;
  };
  stream.stream_ops = ops;
}

addOnPreRun(function () {
  FS.init(null, function () {}, function () {});
  mivoCatchStream(1, mivoStdout);
  mivoCatchStream(2, mivoStderr);
});

// The folder a run sees as its current one, emptied before and after each
// run. It is the only place a run can write: every other folder of the file
// system is made read-only once, so that a path that climbs out (`-o
// ../keep.ttf`, `/tmp/x.ttf`) fails with the system's reason, and nothing
// of one run is left for the next.
var mivoRunFolder = '/run';
var mivoFolderReady = false;
var mivoRunning = false;

function mivoLockTree(path) {
  var names = FS.readdir(path);
  for (var i = 0; i < names.length; i++) {
    if (names[i] === '.' || names[i] === '..') continue;
    var child = (path === '/' ? '' : path) + '/' + names[i];
    // /proc holds only what the system makes; /run is the run's.
    if (child === '/proc' || child === mivoRunFolder) continue;
    var node = FS.lookupPath(child, { follow: false }).node;
    if (FS.isDir(node.mode)) mivoLockTree(child);
    else if (FS.isFile(node.mode)) FS.chmod(child, 292);  // 0444
  }
  FS.chmod(path, 365);  // 0555
}

function mivoSetUpFolder() {
  if (mivoFolderReady) return;
  FS.mkdir(mivoRunFolder, 511);  // 0777
  mivoLockTree('/');
  mivoFolderReady = true;
}

function mivoEmptyTree(path) {
  var names = FS.readdir(path);
  for (var i = 0; i < names.length; i++) {
    if (names[i] === '.' || names[i] === '..') continue;
    var child = path + '/' + names[i];
    var node = FS.lookupPath(child, { follow: false }).node;
    if (FS.isDir(node.mode)) {
      mivoEmptyTree(child);
      FS.rmdir(child);
    } else {
      FS.unlink(child);
    }
  }
}

// A given file's name is a path inside the run's folder: parts that are
// neither empty, '.' nor '..', so that no given file lands elsewhere, and
// no folder of it another given file.
function mivoCheckGivenName(name, files) {
  var parts = name.split('/');
  for (var i = 0; i < parts.length; i++) {
    if (parts[i] === '' || parts[i] === '.' || parts[i] === '..' || parts[i].indexOf('\0') >= 0) {
      throw new Error('mivo: a given file must be named by a path inside the run\'s folder, not ' +
                      JSON.stringify(name));
    }
    var folder = parts.slice(0, i).join('/');
    if (i > 0 && Object.prototype.hasOwnProperty.call(files, folder)) {
      throw new Error('mivo: ' + JSON.stringify(folder) + ' is given both as a file and as the folder of ' +
                      JSON.stringify(name));
    }
  }
}

function mivoMakeParents(path) {
  var parts = path.split('/');
  var at = mivoRunFolder;
  for (var i = 0; i < parts.length - 1; i++) {
    at += '/' + parts[i];
    if (!FS.analyzePath(at).exists) FS.mkdir(at);
  }
}

// Every file below the folder: name relative to it -> { node, bytes }.
function mivoListFiles(path, prefix, into) {
  var names = FS.readdir(path);
  for (var i = 0; i < names.length; i++) {
    if (names[i] === '.' || names[i] === '..') continue;
    var child = path + '/' + names[i];
    var name = prefix + names[i];
    var node = FS.lookupPath(child).node;
    if (FS.isDir(node.mode)) mivoListFiles(child, name + '/', into);
    else if (FS.isFile(node.mode)) into[name] = node;
  }
  return into;
}

function mivoSameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function mivoCString(text, allocations) {
  var bytes = new TextEncoder().encode(text);
  var at = _malloc(bytes.length + 1);
  allocations.push(at);
  HEAPU8.set(bytes, at);
  HEAPU8[at + bytes.length] = 0;
  return at;
}

Module['runProgram'] = function (program, args, files, onStdout) {
  // The programs, the streams and the folder are one per module: a run
  // asked for while one is under way (from its onStdout) is refused before
  // it touches any of them.
  if (mivoRunning) {
    throw new Error('mivo: run() was called while another run is under way (from its onStdout); ' +
                    'call it after that run has returned');
  }
  for (var checked in files) mivoCheckGivenName(checked, files);
  for (var a = 0; a < args.length; a++) {
    if (args[a].indexOf('\0') >= 0) throw new Error('mivo: an argument cannot hold a NUL character: ' + JSON.stringify(args[a]));
  }
  mivoRunning = true;
  try {
    return mivoRun(program, args, files, onStdout);
  } finally {
    mivoRunning = false;
  }
};

function mivoRun(program, args, files, onStdout) {
  mivoSetUpFolder();
  mivoEmptyTree(mivoRunFolder);
  // Whatever a run cut short (a trap) left in the streams is not the next's.
  mivoStdout.consume(null);
  mivoStdout.take();
  mivoStderr.take();
  var given = {};
  for (var name in files) {
    mivoMakeParents(name);
    FS.writeFile(mivoRunFolder + '/' + name, files[name]);
  }
  var before = mivoListFiles(mivoRunFolder, '', {});
  for (var n in before) given[n] = { node: before[n], timestamp: before[n].timestamp, size: before[n].usedBytes };

  var allocations = [];
  var argv = [program].concat(args);
  var argvAt = _malloc(4 * argv.length + 4);
  allocations.push(argvAt);
  for (var i = 0; i < argv.length; i++) HEAPU32[(argvAt >> 2) + i] = mivoCString(argv[i], allocations);
  HEAPU32[(argvAt >> 2) + argv.length] = 0;
  var programAt = mivoCString(program, allocations);

  mivoStdout.consume(onStdout || null);
  FS.chdir(mivoRunFolder);
  var status;
  try {
    status = _mivo_web_run(programAt, argv.length, argvAt);
  } finally {
    FS.chdir('/');
    for (var a = 0; a < allocations.length; a++) _free(allocations[a]);
  }

  // Written or replaced: a new name, a new node (renamed into place), or
  // a node written to (its time or size moved) with new bytes. A given file
  // left alone is not read back.
  var written = {};
  var after = mivoListFiles(mivoRunFolder, '', {});
  for (var f in after) {
    var old = given[f], node = after[f];
    if (old && old.node === node && old.timestamp === node.timestamp && old.size === node.usedBytes) continue;
    var bytes = FS.readFile(mivoRunFolder + '/' + f);
    if (!old || old.node !== node || !mivoSameBytes(bytes, files[f])) written[f] = bytes;
  }
  mivoEmptyTree(mivoRunFolder);

  var decoder = new TextDecoder();
  var stdout = mivoStdout.take(), stderr = mivoStderr.take();
  // onStdout failed: the run went on to its end without it, and its
  // caller hears why.
  if (stdout.consumerError) throw stdout.consumerError.error;
  return {
    status: status,
    stdout: stdout.bytes ? decoder.decode(stdout.bytes) : '',
    stderr: decoder.decode(stderr.bytes),
    stdoutBytes: stdout.bytes,
    stderrBytes: stderr.bytes,
    stdoutSize: stdout.size,
    files: written,
  };
}

// The language of the runs that follow, "ja" or "en".
Module['setLanguage'] = function (language) {
  var allocations = [];
  try {
    _mivo_web_set_language(mivoCString(language, allocations));
  } finally {
    for (var a = 0; a < allocations.length; a++) _free(allocations[a]);
  }
};

Module['memoryBytes'] = function () {
  return HEAPU8.length;
};

Module['setCharacters'] = function (layout) {
  var capacity = 9000;
  var at = _malloc(4 * capacity);
  try {
    var count = _mivo_web_set_characters(layout, at, capacity);
    if (count < 0) return null;
    return HEAPU32.slice(at >> 2, (at >> 2) + count);
  } finally {
    _free(at);
  }
};

Module['layouts'] = function () {
  var capacity = 64;
  var at = _malloc(4 * capacity);
  try {
    var count = _mivo_web_layouts(at, capacity);
    var fields = HEAPU32.slice(at >> 2, (at >> 2) + Math.min(count, capacity));
    var layouts = [];
    for (var i = 0; i + 9 <= fields.length; i += 9) {
      layouts.push({
        firstCode: fields[i], lastCode: fields[i + 1], rowWidth: fields[i + 2], cells: fields[i + 3],
        size: fields[i + 4], cellsAt: fields[i + 5], lines: fields[i + 6], cellsPerLine: fields[i + 7],
        euc: fields[i + 8] === 1,
      });
    }
    return layouts;
  } finally {
    _free(at);
  }
};
