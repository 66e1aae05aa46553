# Particle effects: the effect library reader, emitters, the particle system and particle draws.
target_sources(corvane_render PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EffectLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleEmitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DrawParticlesParam.cpp
)
