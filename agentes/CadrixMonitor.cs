// CadrixMonitor
