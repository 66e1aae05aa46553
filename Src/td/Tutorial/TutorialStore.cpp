/*
 * Forwards each call one-to-one to the referenced ProfileProgress, which must outlive this store.
 */
#include "td/Tutorial/TutorialStore.h"

#include "td/Profile/ProfileProgress.h"

bool ProfileTutorialStore::available() { return mProgress.tutorialAvailable(); }

void ProfileTutorialStore::setAvailable(bool on) { mProgress.setTutorialAvailable(on); }

int ProfileTutorialStore::stepState(int id) { return mProgress.tutorialStepState(id); }

void ProfileTutorialStore::setStepState(int id, int state) { mProgress.setTutorialStepState(id, state); }

int ProfileTutorialStore::param(const std::string& name) { return mProgress.param(name); }

void ProfileTutorialStore::setParam(const std::string& name, int value) { mProgress.setParam(name, value); }
