#ifndef DURVO_FUZZ_SCRATCH_DIRECTORY_H_
#define DURVO_FUZZ_SCRATCH_DIRECTORY_H_

namespace durvo::fuzz {

// The program works on bare file names in the current directory. Each fuzz
// process gets one scratch directory for that, made on first use and
// removed at exit; it is the current directory only while an object of
// this class lives, so that libFuzzer's own relative paths (corpus
// folders, files given on the command line) keep meaning what they meant.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;
};

// For LLVMFuzzerInitialize. A crash in mid-input happens inside the scratch
// directory, and libFuzzer would write the crashing input there. Makes the
// artifact paths of the command line absolute, and adds one for the
// directory the fuzzer was started in when none is given.
void AnchorArtifactPaths(int* argc, char*** argv);

}  // namespace durvo::fuzz

#endif  // DURVO_FUZZ_SCRATCH_DIRECTORY_H_
