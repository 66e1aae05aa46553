// Keeps the folder non-empty until its first real source lands.
namespace {}
