// Before the module: the wasm is compiled from the bytes inline in this file,
// so that loading it fetches nothing, not even its own data: URL; or, given
// a WebAssembly.Module compiled before (by another worker), only instantiated.
// The compiled module is kept, for the next instances.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  var given = Module['wasmModule'];
  var made = given ? WebAssembly.instantiate(given, imports).then(function (instance) {
    return { instance: instance, module: given };
  }) : WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports);
  made.then(
    function (result) {
      Module['compiledWasm'] = result.module;
      receiveInstance(result.instance, result.module);
    },
    function (reason) {
      abort(reason);
    });
  return {};
};
