#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports them directly, so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace fw::gl {

// Compiles and links a program; throws std::runtime_error with the driver's log on failure.
GLuint Program(const char *vertexSource, const char *fragmentSource);

} // namespace fw::gl
