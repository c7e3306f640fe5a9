/*
 * Hands the command line to the application object's Run and returns its result as the exit code.
 */
#include "VelmoraApp.h"

int main(int argc, char** argv) {
  return velmora::theApp.Run(argc, argv);
}
