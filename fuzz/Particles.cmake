# Fuzz target of the effect library reader and the emitter simulation it feeds.
set(CV_PARTICLES_DIR ${CMAKE_SOURCE_DIR}/engine/Core/Render/Particles)
corvane_add_fuzzer(NAME fuzz_particle_library
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ParticleLibraryFuzz.cpp ${CV_PARTICLES_DIR}/EffectLibrary.cpp
            ${CV_PARTICLES_DIR}/ParticleEmitter.cpp
    LIBS corvane_app)
