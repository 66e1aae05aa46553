# Particle benchmarks: 10 000 live particles from 50 emitters (half alpha, half additive lists).
#   BM_ParticlesUpdateRecord: CPU per frame to update them and record their draws (null back end).
#   BM_ParticlesDrawGL: the whole frame on the GL back end at 1366 x 768, with the pixels covered
#   per second, beside BM_SpritesDrawGL (the frame benchmark's 2000 sprites) as the fill-rate
#   reference under the same conditions; needs a display:
#   xvfb-run -a -s "-screen 0 1920x1080x24" <build>/bench/bench_particles
corvane_add_benchmark(NAME bench_particles
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticlesBench.cpp
    LIBS corvane_render SDL2::SDL2)
target_compile_definitions(bench_particles PRIVATE
    FENROW_PARTICLE_TEXTURE_DIR="${FENROW_SOURCE_ROOT}/tests/data/gamedata/fonts/")
