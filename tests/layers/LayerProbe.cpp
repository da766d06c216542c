// Compiled by the layer checks (see cmake/Layers.cmake), never linked into anything: the build
// names the header to include and the layer whose view of the sources it is compiled with.
#include LAYER_PROBE_HEADER
