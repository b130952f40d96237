// scengen_peak_of COMMAND [ARG...]: runs COMMAND and prints its peak memory
// (maximum resident set) in KB on stdout, then exits with its status. A
// process started straight from a large one counts that one's memory as its
// own, for it shares its pages until the new program is loaded; started
// from this small program, it counts only its own.

#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: scengen_peak_of COMMAND [ARG...]\n", stderr);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return 2;
  printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
