// QYX_qyxerrors: the root of the libraries' errors and the four message forms (component, class,
// routine, plain). Part of QYX_qyxbase.
#pragma once

#include <string>
#include <type_traits>

#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Object.h>

namespace qyx {

/// Root of every error the libraries raise; catch it to handle them all. Each unit that raises
/// errors of its own declares one direct subclass (EQYXStringlError, EQYXDStructError, ...).
class QYX_CORE_API EQYXError : public Exception {
public:
    using Exception::Exception;
};

/// Component form: `Component "<Name>": <Text>`; the name is empty when C is null or has none.
QYX_CORE_API std::string ComponentMsg(const TComponent* C, const std::string& Text);
/// Class form: `Class <ClassName>: <Text>`.
QYX_CORE_API std::string ClassMsg(const std::string& ClassName, const std::string& Text);
/// Class form with the class name of Obj (empty when Obj is null).
QYX_CORE_API std::string ClassMsg(const TObject* Obj, const std::string& Text);
/// Routine form: `<Routine>: <Text>`.
QYX_CORE_API std::string RoutineMsg(const std::string& Routine, const std::string& Text);

/// Raise E (EQYXError or a subclass) with a message of the component, class, routine or plain form.
template <class E = EQYXError>
[[noreturn]] void RaiseComponentError(const TComponent* C, const std::string& Text) {
    static_assert(std::is_base_of_v<Exception, E>);
    throw E(ComponentMsg(C, Text));
}
template <class E = EQYXError>
[[noreturn]] void RaiseClassError(const std::string& ClassName, const std::string& Text) {
    static_assert(std::is_base_of_v<Exception, E>);
    throw E(ClassMsg(ClassName, Text));
}
template <class E = EQYXError>
[[noreturn]] void RaiseRoutineError(const std::string& Routine, const std::string& Text) {
    static_assert(std::is_base_of_v<Exception, E>);
    throw E(RoutineMsg(Routine, Text));
}
template <class E = EQYXError> [[noreturn]] void RaiseError(const std::string& Text) {
    static_assert(std::is_base_of_v<Exception, E>);
    throw E(Text);
}

} // namespace qyx
