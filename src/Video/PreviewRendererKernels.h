// The "vertexShader" and "fragmentShader" kernels the preview renderer draws with: one triangle
// over the lower-left half of the drawable, in white. Registered once where the application
// starts. Stateless; the kernels run on any worker.
#pragma once

namespace tessaroy::video {

class PreviewRendererKernels {
public:
    static constexpr const char* vertexKernelName = "vertexShader";
    static constexpr const char* fragmentKernelName = "fragmentShader";

    // Adds both to the process-wide kernel registry; harmless when done again.
    static void registerKernels();
    // Takes both out again, for tests that need a registry without them.
    static void unregisterKernels();
};

} // namespace tessaroy::video
