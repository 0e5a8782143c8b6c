// Benchmarks of the LZ4 decoder.
