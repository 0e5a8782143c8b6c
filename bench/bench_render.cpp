// Benchmarks of the renderer and the picture path.
