/*
 * Chooses a path from the stored fields alone; whether a file lies there is not checked.
 */
#include "Project/ProjectMediaReference.h"

namespace tessaroy::project {

QString ProjectMediaReference::resolvedPath() const
{
    return relativePath.value_or(absolutePath.value_or(originalPath));
}

} // namespace tessaroy::project
