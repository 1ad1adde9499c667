// Exceptions of the run-time layer: the root class that carries one message, and the run-time errors
// that file, stream, conversion and component routines raise.
#pragma once

#include <exception>
#include <string>

#include <qyx/platform/Export.h>

namespace qyx {

/// Root of every error the libraries and the run-time layer raise: an object carrying one message.
class QYX_RTL_API Exception : public std::exception {
public:
    /// An error carrying Msg.
    explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
    /// The message.
    const std::string& Message() const noexcept { return FMessage; }
    /// Replaces the message (to add context before raising again).
    void SetMessage(std::string Msg) { FMessage = std::move(Msg); }
    /// The message, for handlers of std::exception.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// An error class with only inline members. It carries QYX_TYPE_VISIBLE so that its type information
// is one for every library and program: an error raised in one library is caught by its class in
// another.
#define QYX_DECLARE_EXCEPTION(Name, Base)                                                                \
    class QYX_TYPE_VISIBLE Name : public Base {                                                          \
    public:                                                                                              \
        using Base::Base;                                                                                \
    }

/// Input/output error of the file routines; ErrorCode is the operating-system or run-time code.
class QYX_RTL_API EInOutError : public Exception {
public:
    /// An input/output error with its message and code.
    EInOutError(std::string Msg, int Code) : Exception(std::move(Msg)), ErrorCode(Code) {}
    int ErrorCode; ///< the operating-system or run-time error code
};

QYX_DECLARE_EXCEPTION(EConvertError, Exception);      ///< failed text/number/date conversion, failed Assign
QYX_DECLARE_EXCEPTION(EStreamError, Exception);       ///< stream failures
QYX_DECLARE_EXCEPTION(EFilerError, EStreamError);     ///< reading or writing a component's stream
QYX_DECLARE_EXCEPTION(EReadError, EFilerError);       ///< ReadBuffer could not read the full count
QYX_DECLARE_EXCEPTION(EWriteError, EFilerError);      ///< WriteBuffer could not write the full count
QYX_DECLARE_EXCEPTION(EFileStreamError,
                      EStreamError); ///< a file stream that could not open or create its file
QYX_DECLARE_EXCEPTION(EFOpenError, EFileStreamError); ///< a file stream could not open its file
QYX_DECLARE_EXCEPTION(EFCreateError, EFileStreamError); ///< a file stream could not create its file
QYX_DECLARE_EXCEPTION(EOutOfMemory, Exception);         ///< an allocation beyond the limits
QYX_DECLARE_EXCEPTION(EInvalidOperation, Exception);    ///< an operation the object's state does not allow
QYX_DECLARE_EXCEPTION(EInvalidCast, Exception);         ///< an object of another class than required
QYX_DECLARE_EXCEPTION(EInvalidArgument, Exception);     ///< an argument outside what a routine accepts
QYX_DECLARE_EXCEPTION(EListError, Exception);         ///< list index out of bounds and similar
QYX_DECLARE_EXCEPTION(EComponentError, Exception);    ///< invalid or duplicate component names
QYX_DECLARE_EXCEPTION(EVariantError, Exception);      ///< impossible variant conversions
QYX_DECLARE_EXCEPTION(EOSError, Exception);           ///< a failed operating-system call
QYX_DECLARE_EXCEPTION(EAbort, Exception);             ///< silent abort of an operation
QYX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);    ///< an image that cannot be read or written
QYX_DECLARE_EXCEPTION(EPrinter, Exception);           ///< printer failures ("no printer installed")

} // namespace qyx
