// CadrixMonitor
