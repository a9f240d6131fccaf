#ifndef TBNPROCESSORS_H
#define TBNPROCESSORS_H

// The number of processors this process may run on at once: those its CPU affinity
// allows (taskset, a container's CPU set), and no more than the machine has; at least
// 1. Work shared out over threads starts no more threads than this, so a process held
// to one core draws and reads on the calling thread alone.
int tbnUsableProcessors();

// For tests: count > 0 makes tbnUsableProcessors() give count, whatever the machine
// has; 0 gives the machine's figure again.
void tbnSetUsableProcessors(int count);

#endif
