/*
 * Compiles the 16-lane engine.
 */
#include "AltivoAlgorithmDefinitions.h"

// With N = 16, takeBandLayout accepts only 13 to 16 bands.
template class AltivoAlgorithm<2, 16>;
