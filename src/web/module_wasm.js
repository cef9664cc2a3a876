// Before the module: the wasm is compiled from the bytes inline in this file,
// so that loading it fetches nothing, not even its own data: URL.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(
    function (result) {
      receiveInstance(result.instance, result.module);
    },
    function (reason) {
      abort(reason);
    });
  return {};
};
