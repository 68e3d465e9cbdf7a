#!/usr/bin/env bash
# Builds everything and runs every test: the development build (gcc), then
# the sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# which also holds the libFuzzer targets) and its tests, then each fuzz
# target for a short while (scripts/fuzz.sh).  Installs missing Debian
# packages first.  Each stage prints its wall time.
#   ./test.sh            everything
#   ./test.sh dev        only the development build and its tests
set -euo pipefail
cd "$(dirname "$0")"
usage="usage: ./test.sh [all | dev]
Installs the missing Debian packages, builds everything and runs every test:
the development build (gcc) and its tests, the player's build (the programs
./play.sh builds, from the runtime packages alone), then the sanitizer build
(clang) and its tests, and a short run of every fuzz target.
  all     all of it (the default)
  dev     only the development build's tests and the player's build
  --help  print this and do nothing else"
what=all
for a in "$@"; do
  case $a in
    -h | --help) printf '%s\n' "$usage"; exit 0 ;;
    dev | all) what=$a ;;
    *) printf './test.sh: unknown option %s\n%s\n' "$a" "$usage" >&2; exit 2 ;;
  esac
done
scripts/deps.sh

jobs=$(nproc)
# ccache (when installed) keys objects by paths relative to this folder, so
# that a fresh clone elsewhere reuses what an earlier one compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

stage() {  # stage NAME COMMAND...: runs the command and prints its time
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

# The longest tests, started first (ctest runs the costliest first): on a
# fresh build ctest knows no test's cost and would start them late, leaving
# a core idle at the end.  Once ctest has timed a run it keeps its own.
long_tests=(
  test_game_shell.WholeInOneProcess
  PartieRun.FromTheNextTermToTheEndIn2500
  KvFin.EveryRunEndsWhenAskedWithCodeZero
  SampleDialogues.EverySpokenPhraseHasAVoiceOfItsOwnMadeFromItsText
  PanneauxRun.EveryPageOfEveryPanelOpensWithItsTitle
  PartieRun.APresidentsTermFromAWarThroughATreatyToHisElection
  Clips.ClosingTheGameDuringAClipEndsIt
  KvSession.TheYear2500EndsTheGameWithTheCreditsThenOffersANewOne
  KvSession.StartSaveReplayLoadAndSaveAgain
  SetupRun.InstallsFromTheDiscShowsADemoThenPlaysTheInstalledGame
  SetupRun.AnInterruptedCopyLeavesNothingAndTheUsersFilesIntact
  Sauvegarde.CutFilesFailAndLeaveTheGameUnchanged
  Tiers/JeuPanne.AFailureAtEachStepStopsAndUnwinds/2
  Tiers/JeuPanne.AFailureAtEachStepStopsAndUnwinds/1
  Tiers/JeuPanne.AFailureAtEachStepStopsAndUnwinds/0
  Jeu.BuildsEveryObjectThenFreesEachOnce
  Jeu.AnUnreadableStartStateLeavesTheConstructorsGame
  Jeu.BankListPairsAndMessages
  KvRunTwice.StartsAgainInTheSameProcess
  CarteRun.FromTheWorldDownToARegion
  KvProgram.RunsOnTheSampleDiscAndEndsCleanly
  Lha.ArchivesWeWriteAreTestedAndExtractedByLhasa
  Joueurs/KvrunSiecle.WorldStaysPlausible/-1
  Joueurs/KvrunSiecle.WorldStaysPlausible/0
  Joueurs/KvrunSiecle.WorldStaysPlausible/1
  PanneauxRun.EveryPageShowsItsFiguresAndASliderMovesTheModel
  Clips.TheLibrarysPlayerPlaysASampleClipToItsEnd
  Pack.SameStreamAsThePackingRulesOnEverySampleFile
)
seed_costs() {
  local f=build/$1/Testing/Temporary/CTestCostData.txt cost=${#long_tests[@]}
  [ -e "$f" ] && return
  mkdir -p "$(dirname "$f")"
  for t in "${long_tests[@]}"; do echo "$t 1 $((cost--))"; done > "$f"
  echo --- >> "$f"
}

# The presets' test time-out (CMakePresets.json: 20 minutes, 25 under the
# sanitizers) only catches a hang: every run is on the virtual clock, so a
# test's wall time is only the machine's load (the career to 2500 takes 30 s
# of processor time and took 300 s with the suite running twice beside a
# build).
run_suite() {
  local preset=$1
  shift
  stage "$preset: configure and build" \
    bash -c 'cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$2"' _ "$preset" "$jobs"
  seed_costs "$preset"
  stage "$preset: tests" ctest --preset "$preset" -j "$jobs" "$@"
}

# Under the sanitizers every test runs but three kinds of repeat, several
# times slower there, that walk no code the others leave out: the century
# run for each further idle president (the century with no player and the
# one with the first country's president stay), the in-process start at a
# second 16-bit window size kept as it is, and the save file cut at every
# block boundary in turn (the fuzz target loadgame feeds the same reader
# cuts and patches of that file under the sanitizers).  So is the career
# played to 2500 (about five minutes of the development build, many times
# that under the sanitizers): its first term and the elections it repeats
# run there in the other whole-game runs.  The shell's tests run again
# whole in one process only in the development build (they have each run
# under the sanitizers in a process of their own).  The development build
# runs them all.
sanitizer_repeats='^(test_game_shell\.WholeInOneProcess|Joueurs/KvrunSiecle\.WorldStaysPlausible/[1-4]'
sanitizer_repeats+='|Screens/KvRun\.FrameAndPanelsStandWhereTheLayoutPutsThem/640x480x16'
sanitizer_repeats+='|PartieRun\.FromTheNextTermToTheEndIn2500'
sanitizer_repeats+='|Sauvegarde\.CutFilesFailAndLeaveTheGameUnchanged)( |$)'  # then the parameters

# The player's build (./play.sh, ./setup.sh: the release preset) needs only
# the runtime packages (scripts/deps.sh --runtime): it must configure and
# build the programs that the sample disc holds, and hold no test or
# benchmark (their folders, and the packages only they look for, are left
# out).  It compiles with the development build's flags, so that its
# objects come from the compiler cache that build filled: only the links
# cost.
player_build() {
  local dir=build/player-check
  cmake --preset release -B "$dir" -DKV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1" >/dev/null
  if cmake --build "$dir" --target help | grep -E '(^|[ :])(bench|test)_'; then
    echo "the player's build holds tests or benchmarks (above)" >&2
    return 1
  fi
  cmake --build "$dir" -j "$jobs" --target mkdata kv setup
}

run_suite dev
stage "player's build: runtime packages only" player_build
if [ "$what" = all ]; then
  run_suite asan-ubsan -E "$sanitizer_repeats"
  stage "fuzz: each target of the asan-ubsan build" scripts/fuzz.sh build/asan-ubsan
fi
echo "== all tests passed in $SECONDS s"
