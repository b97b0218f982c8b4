// The exception hierarchy. Every error the library raises is an Exception
// (itself a std::exception, so what() gives Message). Class names are the
// class library's; a component family adds its own Eq* classes beside it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace qk {

// Holds just the text, so the kind of error is carried by the dynamic type; catch by reference,
// since a copy into a base object loses it.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : m_message(std::move(message)) {}
  const std::string& Message() const noexcept { return m_message; }
  void SetMessage(std::string message) { m_message = std::move(message); }
  // The pointer refers to the stored message: it dies with the exception object, and SetMessage
  // can invalidate it.
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};

// Inheriting the constructors lets each class take a message without code of its own, and they
// stay explicit. The expansion ends in its own semicolon, so uses need none.
#define QK_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {             \
   public:                               \
    using Base::Base;                    \
  };

// A base must be declared above its descendants. Handlers for a descendant must precede those for
// its base: EClassNotFound is also caught as EReadError, EStreamError or Exception.
QK_DECLARE_EXCEPTION(EConvertError, Exception)
QK_DECLARE_EXCEPTION(EComponentError, Exception)
QK_DECLARE_EXCEPTION(EInvalidOperation, Exception)
QK_DECLARE_EXCEPTION(EInvalidArgument, Exception)
QK_DECLARE_EXCEPTION(EOutOfResources, Exception)
QK_DECLARE_EXCEPTION(EOutOfMemory, Exception)
QK_DECLARE_EXCEPTION(EListError, Exception)
QK_DECLARE_EXCEPTION(EStringListError, Exception)
QK_DECLARE_EXCEPTION(EStreamError, Exception)
QK_DECLARE_EXCEPTION(EFOpenError, EStreamError)
QK_DECLARE_EXCEPTION(EFCreateError, EStreamError)
QK_DECLARE_EXCEPTION(EReadError, EStreamError)
QK_DECLARE_EXCEPTION(EWriteError, EStreamError)
QK_DECLARE_EXCEPTION(EClassNotFound, EReadError)
QK_DECLARE_EXCEPTION(EPropertyError, Exception)
QK_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
QK_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)
QK_DECLARE_EXCEPTION(EThread, Exception)
QK_DECLARE_EXCEPTION(ERegistryException, Exception)
QK_DECLARE_EXCEPTION(EMathError, Exception)
QK_DECLARE_EXCEPTION(EInvalidOp, EMathError)
QK_DECLARE_EXCEPTION(EZeroDivide, EMathError)
QK_DECLARE_EXCEPTION(EOverflow, EMathError)
QK_DECLARE_EXCEPTION(ERangeError, Exception)

#undef QK_DECLARE_EXCEPTION

}  // namespace qk
