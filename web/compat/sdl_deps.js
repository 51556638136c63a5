// SDL2's emscripten audio and timers call these runtime helpers, which emscripten's own SDL port
// would have pulled in; the game links its own SDL2, so they are named here.
mergeInto(LibraryManager.library, {
  rampart_sdl_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  rampart_sdl_deps: function () {},
});
