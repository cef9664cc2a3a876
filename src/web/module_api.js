// Inside the module: one run of a program on a fresh folder of MEMFS.
// stdout and stderr are caught as bytes through the file system's own
// streams and decoded once at the end, as TextDecoder decodes UTF-8.

function mivoByteSink(chunks) {
  var pending = new Uint8Array(65536), used = 0;
  return {
    put: function (byte) {
      if (byte === null) return;
      if (used === pending.length) {
        chunks.push(pending);
        pending = new Uint8Array(pending.length);
        used = 0;
      }
      pending[used++] = byte;
    },
    take: function () {
      chunks.push(pending.subarray(0, used));
      var size = 0;
      for (var i = 0; i < chunks.length; i++) size += chunks[i].length;
      var all = new Uint8Array(size), at = 0;
      for (var j = 0; j < chunks.length; j++) {
        all.set(chunks[j], at);
        at += chunks[j].length;
      }
      chunks.length = 0;
      pending = new Uint8Array(pending.length);
      used = 0;
      return all;
    },
  };
}

var mivoStdout = mivoByteSink([]);
var mivoStderr = mivoByteSink([]);

addOnPreRun(function () {
  FS.init(null, mivoStdout.put, mivoStderr.put);
});

// The folder a run sees as its current one; removed after each run.
var mivoRunFolder = '/run';

function mivoRemoveTree(path) {
  var names = FS.readdir(path);
  for (var i = 0; i < names.length; i++) {
    if (names[i] === '.' || names[i] === '..') continue;
    var child = path + '/' + names[i];
    if (FS.isDir(FS.stat(child).mode)) mivoRemoveTree(child);
    else FS.unlink(child);
  }
  FS.rmdir(path);
}

function mivoMakeParents(path) {
  var parts = path.split('/');
  var at = mivoRunFolder;
  for (var i = 0; i < parts.length - 1; i++) {
    if (parts[i] === '' || parts[i] === '.') continue;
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

Module['runProgram'] = function (program, args, files) {
  if (FS.analyzePath(mivoRunFolder).exists) mivoRemoveTree(mivoRunFolder);
  FS.mkdir(mivoRunFolder);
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
  mivoRemoveTree(mivoRunFolder);

  var decoder = new TextDecoder();
  return {
    status: status,
    stdout: decoder.decode(mivoStdout.take()),
    stderr: decoder.decode(mivoStderr.take()),
    files: written,
  };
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
