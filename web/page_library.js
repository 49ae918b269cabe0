// Functions the game's C++ side calls on the page: the run's start and end, and whether it holds for the late
// package. SDL's audio resumes its context on the first touch or key through autoResumeAudioContext and calls
// back through dynCall; both are pulled in from here.
mergeInto(LibraryManager.library, {
  broom_run_started__deps: ['$autoResumeAudioContext', '$dynCall'],
  broom_run_started: function () {
    if (Module['onRunStarted']) Module['onRunStarted']();
  },
  broom_run_finished: function (status) {
    if (Module['onRunFinished']) Module['onRunFinished'](status);
  },
  broom_holding: function (holding) {
    if (Module['onHolding']) Module['onHolding'](holding !== 0);
  },
});
