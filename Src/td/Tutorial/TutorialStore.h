#pragma once
// Where the tutorial keeps what it must remember for a player: whether it is on, the state of every
// step and named parameters ("dropChanceOverride"). The game keeps them in the current profile;
// MemoryTutorialStore keeps them in memory (tools, tests, a game without profiles).

#include <map>
#include <string>

class ProfileProgress;

class TutorialStore
{
public:
    virtual ~TutorialStore() = default;
    virtual bool available() = 0;
    virtual void setAvailable(bool on) = 0;
    virtual int stepState(int id) = 0;
    virtual void setStepState(int id, int state) = 0;
    virtual int param(const std::string& name) = 0;
    virtual void setParam(const std::string& name, int value) = 0;
};

class MemoryTutorialStore final : public TutorialStore
{
public:
    bool available() override { return mAvailable; }
    void setAvailable(bool on) override { mAvailable = on; }
    int stepState(int id) override { return mSteps[id]; }
    void setStepState(int id, int state) override { mSteps[id] = state; }
    int param(const std::string& name) override { return mParams[name]; }
    void setParam(const std::string& name, int value) override { mParams[name] = value; }

private:
    bool mAvailable = true;
    std::map<int, int> mSteps;
    std::map<std::string, int> mParams;
};

/// The current profile's "tutorial" element (every change is saved at once).
class ProfileTutorialStore final : public TutorialStore
{
public:
    explicit ProfileTutorialStore(ProfileProgress& progress) : mProgress(progress) {}
    bool available() override;
    void setAvailable(bool on) override;
    int stepState(int id) override;
    void setStepState(int id, int state) override;
    int param(const std::string& name) override;
    void setParam(const std::string& name, int value) override;

private:
    ProfileProgress& mProgress;
};
