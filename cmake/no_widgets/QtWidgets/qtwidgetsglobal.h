// Stands first on the core library's include path: any QtWidgets header
// pulls this file in and stops the build. Windows belong in src/app.
#error "The core library must not use QtWidgets"
