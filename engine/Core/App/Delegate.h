#pragma once
// Callbacks through which widgets and layers call back into their owners.
//
//   auto onClick = base::makeDelegate(this, &HUDShop::onBuy);   // DelegateHandle1<int, void>
//   onClick(3);
//
// Delegate0/1/2 are the abstract callables; MemberDelegateN binds an object and one of its member
// functions (a member of a secondary base is adjusted by the compiler when the delegate is made),
// StaticDelegateN binds a plain function. Owners hold them through DelegateHandleN, a shared
// handle with its own reference count: copying adds a reference, the last release deletes.

#include <cstddef>
#include <memory>
#include <utility>

namespace base {

template <class R> class Delegate0
{
public:
    virtual const void* getTarget() const = 0;
    virtual bool getMethod() const = 0; // true when a member function is bound
    virtual ~Delegate0() = default;
    virtual R invoke() = 0;
};

template <class A, class R> class Delegate1
{
public:
    virtual const void* getTarget() const = 0;
    virtual bool getMethod() const = 0;
    virtual ~Delegate1() = default;
    virtual R invoke(A a) = 0;
};

template <class A, class B, class R> class Delegate2
{
public:
    virtual const void* getTarget() const = 0;
    virtual bool getMethod() const = 0;
    virtual ~Delegate2() = default;
    virtual R invoke(A a, B b) = 0;
};

template <class C, class R> class MemberDelegate0 final : public Delegate0<R>
{
public:
    using Method = R (C::*)();
    MemberDelegate0(C* object, Method method) : mObject(object), mMethod(method) {}
    const void* getTarget() const override { return mObject; }
    bool getMethod() const override { return true; }
    R invoke() override { return (mObject->*mMethod)(); }

private:
    C* mObject;
    Method mMethod;
};

template <class C, class A, class R> class MemberDelegate1 final : public Delegate1<A, R>
{
public:
    using Method = R (C::*)(A);
    MemberDelegate1(C* object, Method method) : mObject(object), mMethod(method) {}
    const void* getTarget() const override { return mObject; }
    bool getMethod() const override { return true; }
    R invoke(A a) override { return (mObject->*mMethod)(std::forward<A>(a)); }

private:
    C* mObject;
    Method mMethod;
};

template <class C, class A, class B, class R> class MemberDelegate2 final : public Delegate2<A, B, R>
{
public:
    using Method = R (C::*)(A, B);
    MemberDelegate2(C* object, Method method) : mObject(object), mMethod(method) {}
    const void* getTarget() const override { return mObject; }
    bool getMethod() const override { return true; }
    R invoke(A a, B b) override { return (mObject->*mMethod)(std::forward<A>(a), std::forward<B>(b)); }

private:
    C* mObject;
    Method mMethod;
};

template <class R> class StaticDelegate0 final : public Delegate0<R>
{
public:
    using Function = R (*)();
    explicit StaticDelegate0(Function function) : mFunction(function) {}
    const void* getTarget() const override { return reinterpret_cast<const void*>(mFunction); }
    bool getMethod() const override { return false; }
    R invoke() override { return mFunction(); }

private:
    Function mFunction;
};

template <class A, class R> class StaticDelegate1 final : public Delegate1<A, R>
{
public:
    using Function = R (*)(A);
    explicit StaticDelegate1(Function function) : mFunction(function) {}
    const void* getTarget() const override { return reinterpret_cast<const void*>(mFunction); }
    bool getMethod() const override { return false; }
    R invoke(A a) override { return mFunction(std::forward<A>(a)); }

private:
    Function mFunction;
};

template <class A, class B, class R> class StaticDelegate2 final : public Delegate2<A, B, R>
{
public:
    using Function = R (*)(A, B);
    explicit StaticDelegate2(Function function) : mFunction(function) {}
    const void* getTarget() const override { return reinterpret_cast<const void*>(mFunction); }
    bool getMethod() const override { return false; }
    R invoke(A a, B b) override { return mFunction(std::forward<A>(a), std::forward<B>(b)); }

private:
    Function mFunction;
};

/// Shared handle of a delegate: the delegate plus a separately allocated reference count. Copying
/// adds a reference; assigning releases the old delegate (deleted with its last reference).
template <class D> class DelegateHandle
{
public:
    DelegateHandle() = default;
    /// Takes ownership of a freshly made delegate.
    explicit DelegateHandle(D* delegate) : mDelegate(delegate) {}

    void reset() { mDelegate.reset(); }
    D* get() const { return mDelegate.get(); }
    D* operator->() const { return mDelegate.get(); }
    explicit operator bool() const { return mDelegate != nullptr; }
    std::size_t useCount() const { return static_cast<std::size_t>(mDelegate.use_count()); }

    template <class... Args> decltype(auto) operator()(Args&&... args) const
    {
        return mDelegate->invoke(std::forward<Args>(args)...);
    }

private:
    std::shared_ptr<D> mDelegate;
};

template <class R> using DelegateHandle0 = DelegateHandle<Delegate0<R>>;
template <class A, class R> using DelegateHandle1 = DelegateHandle<Delegate1<A, R>>;
template <class A, class B, class R> using DelegateHandle2 = DelegateHandle<Delegate2<A, B, R>>;

template <class C, class O, class R> DelegateHandle0<R> makeDelegate(O* object, R (C::*method)())
{
    return DelegateHandle0<R>(new MemberDelegate0<C, R>(object, method));
}
template <class C, class O, class A, class R> DelegateHandle1<A, R> makeDelegate(O* object, R (C::*method)(A))
{
    return DelegateHandle1<A, R>(new MemberDelegate1<C, A, R>(object, method));
}
template <class C, class O, class A, class B, class R>
DelegateHandle2<A, B, R> makeDelegate(O* object, R (C::*method)(A, B))
{
    return DelegateHandle2<A, B, R>(new MemberDelegate2<C, A, B, R>(object, method));
}
template <class R> DelegateHandle0<R> makeDelegate(R (*function)())
{
    return DelegateHandle0<R>(new StaticDelegate0<R>(function));
}
template <class A, class R> DelegateHandle1<A, R> makeDelegate(R (*function)(A))
{
    return DelegateHandle1<A, R>(new StaticDelegate1<A, R>(function));
}
template <class A, class B, class R> DelegateHandle2<A, B, R> makeDelegate(R (*function)(A, B))
{
    return DelegateHandle2<A, B, R>(new StaticDelegate2<A, B, R>(function));
}

} // namespace base
