#pragma once

// OpenGL 3.3 core entry points, called directly: the system GL library exports them and
// dispatches to the context made current by the window.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
