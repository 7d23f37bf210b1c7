// The GL entry points the engine uses: compatibility profile, with the
// framebuffer-object functions that glvnd's libGL exports directly.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
