#pragma once
// A driver that crashes inside a call when the link to its server breaks (MariaDB
// Connector/ODBC 3.1 does, reading the column descriptions of an answer that was cut short)
// would end the program by SIGSEGV. The host program opts in to this guard: a fault while the
// faulting thread is inside a watched driver call (ConnectionLink::Call) ends the program at
// once with exit 1 and the host's message, as a failed command does; any other fault stays a
// crash.
// Nothing is written after the fault: the engine writes its files only after the database
// was read, and always through a temporary that is renamed in place.
namespace vantorel::data {

// message: the line written to standard error; it must outlive the program's run.
void installDriverFaultGuard(const char* message) noexcept;

// Marks the calling thread as inside a driver call while it lives.
class DriverCallMark {
 public:
  DriverCallMark() noexcept;
  ~DriverCallMark();
  DriverCallMark(const DriverCallMark&) = delete;
  DriverCallMark& operator=(const DriverCallMark&) = delete;

 private:
  int slot_ = -1;  // -1: the table was full, and this call is not marked
};

}  // namespace vantorel::data
