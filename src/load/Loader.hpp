#pragma once
#include "runtime/load/PackageLoader.hpp"
#include "src/load/ILoader.hpp"

namespace lorvane::load {

/// The display kind of loader object ("com.lorvane.load.Loader"): a movie package into the bank's class
/// domain (or a new one of its own), passing on the package loader's progress, errors and completion.
/// Its item is the package's root object, through which the package's classes are found.
class Loader : public ILoader {
    RT_OBJECT(Loader, ILoader)

public:
    static constexpr const char* CLASS_NAME = "com.lorvane.load.Loader";

    void onCreate() override;
    /// The package's root object, or undefined before completion.
    [[nodiscard]] rt::Value getItem() const override;
    void setClassDomain(const rt::Ptr<rt::ClassDomain>& domain) override { _domain = domain; }
    bool load(const std::string& address) override;
    bool unloadAndStop() override;

private:
    rt::Ptr<rt::PackageLoader> _loader;
    rt::Ptr<rt::ClassDomain> _domain;
};

}  // namespace lorvane::load
